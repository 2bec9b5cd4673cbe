#include "platform/fdwrite.hpp"

#include <unistd.h>

#include <cerrno>

bool fd_write_all(int fd, const char* text, size_t n)
{
    while (n > 0) {
        ssize_t w = write(fd, text, n);
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            return false;
        text += w;
        n -= static_cast<size_t>(w);
    }
    return true;
}
