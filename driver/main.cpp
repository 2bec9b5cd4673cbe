/*
 * Turns the command line into an answer or one of three runs and returns its exit status. Help,
 * version and usage errors return before the floating-point and memory setup, which every run does
 * first.
 */
#include "driver/lote.hpp"
#include "driver/options.hpp"
#include "driver/run.hpp"
#include "driver/usage.hpp"
#include "platform/console.hpp"
#include "platform/memory.hpp"
#include "platform/outfile.hpp"
#include "real/fpenv.hpp"

int main(int argc, char* argv[])
{
    // The answers below go out as the dialogue's texts do.
    console_setup();
    RunMode mode = options_read(argc, console_arguments(argc, argv));
    switch (mode) {
    case RunMode::usage_error:
        return usage_error_status;
    case RunMode::help:
        return usage_answer(usage_help(), usage_manual());
    case RunMode::version:
        return usage_answer(usage_version());
    case RunMode::lote:
        fp_setup();
        memory_setup();
        return lote_run();
    // Both go on below, since they also need the outfile setup and the closing wait.
    case RunMode::dialogue:
    case RunMode::all_roots:
        break;
    }
    fp_setup();
    memory_setup();
    outfile_setup();
    int status = mode == RunMode::all_roots ? raiz_run_all_roots() : raiz_run();
    console_wait_if_alone();
    return status;
}
