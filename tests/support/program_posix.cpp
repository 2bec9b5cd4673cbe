/*
 * Builds one vector that holds the file to start followed by the new process's own argv, and execs
 * from it.
 */
#include "support/program.hpp"

#include <unistd.h>

void exec_program(const char* binary)
{
    exec_argv(program_argv(binary, {}));
}

std::vector<const char*> program_argv(const char* binary, const std::vector<std::string>& arguments)
{
    // The file to start, then the vector it is given.
    std::vector<const char*> argv;
    if (!program_emulated)
        argv = {binary, "raiz"};
    else if (RAIZ_EMULATOR_NAMES_PROGRAM)
        argv = {RAIZ_EMULATOR, RAIZ_EMULATOR, "-0", "raiz", binary};
    else
        argv = {RAIZ_EMULATOR, RAIZ_EMULATOR, binary};
    // The entries point into the caller's strings, which must outlive the vector.
    for (const auto& argument : arguments)
        argv.push_back(argument.c_str());
    argv.push_back(nullptr);
    return argv;
}

void exec_argv(const std::vector<const char*>& argv)
{
    // The first element is the file to find, so the new argv begins at the second.
    execvp(argv[0], const_cast<char* const*>(argv.data() + 1));
}

std::string program_command(const std::string& quoted_binary)
{
    return program_emulated ? std::string(RAIZ_EMULATOR) + " " + quoted_binary : quoted_binary;
}
