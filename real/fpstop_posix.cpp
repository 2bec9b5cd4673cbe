#include "real/fpstop.hpp"
#include "platform/fdwrite.hpp"

#include <csignal>
#include <cstring>
#include <unistd.h>

namespace {

void write_text(const char* text)
{
    fd_write_all(STDERR_FILENO, text, strlen(text));
}

// Async-signal-safe, as fp_stop is.
void on_fpe(int, siginfo_t* info, void*)
{
    const char* kind = "Domain";
    switch (info->si_code) {
    case FPE_FLTDIV:
    case FPE_INTDIV:
        kind = "Divide by 0";
        break;
    case FPE_FLTOVF:
        kind = "Overflow";
        break;
    default:
        break;
    }
    fp_stop(kind);
}

} // namespace

void fp_stop(const char* kind)
{
    write_text("Floating point error: ");
    write_text(kind);
    write_text(".\n");
    _exit(1);
}

void fp_stop_on_traps()
{
    struct sigaction sa;
    memset(&sa, 0, sizeof sa);
    sa.sa_sigaction = on_fpe;
    sa.sa_flags = SA_SIGINFO;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGFPE, &sa, nullptr);
}
