#include "driver/run.hpp"
#include "platform/console.hpp"
#include "platform/memory.hpp"
#include "platform/outfile.hpp"
#include "real/fpenv.hpp"

int main()
{
    fp_setup();
    memory_setup();
    console_setup();
    outfile_setup();
    return raiz_run();
}
