/*
 * Starts the program through the emulator or directly, and in both cases hands it the name raiz as
 * its argv[0].
 */
#include "support/program.hpp"

#include <unistd.h>

void exec_program(const char* binary)
{
    if (program_emulated)
        execlp(RAIZ_EMULATOR, RAIZ_EMULATOR, "-0", "raiz", binary, static_cast<char*>(nullptr));
    else
        execl(binary, "raiz", static_cast<char*>(nullptr));
}

std::string program_command(const std::string& quoted_binary)
{
    return program_emulated ? std::string(RAIZ_EMULATOR) + " " + quoted_binary : quoted_binary;
}
