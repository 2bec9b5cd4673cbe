/*
 * Writes the message before any wait, so it is readable until exit.
 */
#include "platform/fatal.hpp"

#include <cstdlib>

#include "platform/console.hpp"

void fatal_stop(FILE* stream, const char* message)
{
    console_write(stream, message);
    console_wait_if_alone();
    exit(1);
}
