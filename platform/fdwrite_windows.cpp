#include "platform/fdwrite.hpp"

#include <io.h>

// _write takes an unsigned count; a text of the program is far shorter than
// its range.
int64_t fd_write_some(int fd, const char* text, size_t n)
{
    return _write(fd, text, static_cast<unsigned>(n));
}
