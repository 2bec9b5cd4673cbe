#include "real/fpstop.hpp"
#include "platform/fdwrite.hpp"

#include <cstring>
#include <unistd.h>

namespace {

void write_text(const char* text)
{
    fd_write_all(STDERR_FILENO, text, strlen(text));
}

} // namespace

void fp_stop(const char* kind)
{
    write_text("Floating point error: ");
    write_text(kind);
    write_text(".\n");
    _exit(1);
}
