#include "platform/fatal.hpp"

#include <cstdlib>

void fatal_stop(FILE* stream, const char* message)
{
    fputs(message, stream);
    exit(1);
}
