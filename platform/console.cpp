#include "platform/console.hpp"

#include <cstdio>

// The console's steps that every system takes alike.

bool console_flush()
{
    return fflush(stdout) == 0 && !ferror(stdout);
}
