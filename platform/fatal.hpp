#pragma once

// The stop with a message of the program's own.

#include <cstdio>

// Writes the message to the stream and ends the program by the normal exit
// (held output written, files closed) with status 1.
[[noreturn]] void fatal_stop(FILE* stream, const char* message);
