#include "platform/outfile.hpp"

#include "platform/fdwrite.hpp"

void outfile_write(OutFile& file, const char* text, size_t n)
{
    if (!file.failed && !fd_write_all(file.fd, text, n))
        file.failed = true;
}
