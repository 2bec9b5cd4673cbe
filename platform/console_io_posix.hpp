#pragma once

// The console's reader and writer where they are the C library's own calls.

#include <cstdio>

// See platform/console.hpp: here, the C library's own calls.
inline void console_write(FILE* stream, const char* text)
{
    fputs(text, stream);
}

inline int console_getc(FILE* in)
{
    return getc_unlocked(in);
}

inline void console_ungetc(int c, FILE* in)
{
    ungetc(c, in);
}
