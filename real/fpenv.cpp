/*
 * Readies floating-point traps: the handler goes in before any is unmasked.
 */
#include "real/fpenv.hpp"

#include "real/fpstop.hpp"

void fp_setup()
{
    fp_stop_on_traps();
    fp_start_environment();
}
