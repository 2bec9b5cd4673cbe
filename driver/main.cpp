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
    // Only the first argument can ask for the usage or the version; the
    // dialogue starts as before whatever else is given.
    if (argc > 1)
        if (const char* text = usage_text(argv[1]))
            return usage_answer(text);
    fp_setup();
    memory_setup();
    outfile_setup();
    int status = raiz_run();
    console_wait_if_alone();
    return status;
}
