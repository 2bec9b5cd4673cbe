#include "driver/run.hpp"
#include "platform/console.hpp"
#include "platform/fpenv.hpp"

int main()
{
    fp_setup();
    console_setup();
    return raiz_run();
}
