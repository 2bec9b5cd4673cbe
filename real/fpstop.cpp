#include "real/fpstop.hpp"

#include <unistd.h>

#include <cstring>

#include "platform/console.hpp"
#include "platform/fdwrite.hpp"
#include "platform/messages.hpp"

namespace {

void write_text(const char* text)
{
    fd_write_all(STDERR_FILENO, text, strlen(text));
}

} // namespace

// A program alone in a window of its own waits for Enter first, so that the
// message is read before the window closes.
void fp_stop(FpFault fault)
{
    switch (fault) {
    case FpFault::domain:
        write_text(stop_fp_domain.text);
        break;
    case FpFault::divide_by_zero:
        write_text(stop_fp_divide_by_zero.text);
        break;
    case FpFault::overflow:
        write_text(stop_fp_overflow.text);
        break;
    }
    console_wait_if_alone();
    _exit(1);
}
