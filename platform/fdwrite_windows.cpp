#include "platform/fdwrite.hpp"

#include <io.h>

bool fd_write_all(int fd, const char* text, size_t n)
{
    while (n > 0) {
        // _write takes an unsigned count; a text of the program is far
        // shorter than its range.
        int w = _write(fd, text, static_cast<unsigned>(n));
        if (w <= 0)
            return false;
        text += w;
        n -= static_cast<size_t>(w);
    }
    return true;
}
