#include "driver/run.hpp"
#include "platform/console.hpp"
#include "platform/fpenv.hpp"
#include "platform/memory.hpp"

int main()
{
    fp_setup();
    memory_setup();
    console_setup();
    return raiz_run();
}
