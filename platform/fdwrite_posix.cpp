/*
 * Repeats a write that a signal interrupted before any byte went.
 */
#include "platform/fdwrite.hpp"

#include <unistd.h>

#include <cerrno>

int64_t fd_write_some(int fd, const char* text, size_t n)
{
    ssize_t w;
    do
        w = write(fd, text, n);
    while (w < 0 && errno == EINTR);
    return w;
}
