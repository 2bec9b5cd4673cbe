#pragma once

// The console's reader and writer where they are the C library's own calls.

#include <cstdio>

// Where the C library reads the console, its stream keeps all there is.
struct ConsoleIn {
    FILE* stream;
};

inline ConsoleIn console_in(FILE* stream)
{
    return {stream};
}

// See platform/console.hpp: here, the C library's own calls.
inline void console_write(FILE* stream, const char* text)
{
    fputs(text, stream);
}

inline int console_getc(ConsoleIn& in)
{
    return getc_unlocked(in.stream);
}

inline void console_ungetc(int c, ConsoleIn& in)
{
    ungetc(c, in.stream);
}
