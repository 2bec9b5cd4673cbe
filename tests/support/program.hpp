#pragma once

#include <string>
#include <vector>

// The suite may run on another machine's instructions under a user-mode
// emulator (RAIZ_EMULATOR, empty when the programs run directly); then the
// program it starts runs under the same emulator.
inline constexpr bool program_emulated = sizeof(RAIZ_EMULATOR) > 1;

// Replaces the calling process by the program at binary, named "raiz".
// Returns only when the exec fails.
void exec_program(const char* binary);

// The file to start and its argument vector, null-ended, that start the
// program at binary named "raiz" and given the arguments; made before a fork,
// so that the child allocates nothing.
std::vector<const char*> program_argv(const char* binary, const std::vector<std::string>& arguments);

// Replaces the calling process by the program that argv starts.
// Returns only when the exec fails.
void exec_argv(const std::vector<const char*>& argv);

// The shell words that start the program, given its path quoted for the shell.
std::string program_command(const std::string& quoted_binary);
