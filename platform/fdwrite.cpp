/*
 * Repeats partial writes until none remain; a 0 return fails too, preventing endless looping.
 */
#include "platform/fdwrite.hpp"

bool fd_write_all(int fd, const char* text, size_t n)
{
    while (n > 0) {
        int64_t w = fd_write_some(fd, text, n);
        if (w <= 0)
            return false;
        text += w;
        n -= static_cast<size_t>(w);
    }
    return true;
}
