#include "real/fpstop.hpp"

#include <unistd.h>

#include <csignal>
#include <cstring>

#include "platform/fdwrite.hpp"
#include "platform/messages.hpp"

namespace {

void write_text(const char* text)
{
    fd_write_all(STDERR_FILENO, text, strlen(text));
}

// Async-signal-safe, as fp_stop is.
void on_fpe(int, siginfo_t* info, void*)
{
    FpFault fault = FpFault::domain;
    switch (info->si_code) {
    case FPE_FLTDIV:
    case FPE_INTDIV:
        fault = FpFault::divide_by_zero;
        break;
    case FPE_FLTOVF:
        fault = FpFault::overflow;
        break;
    default:
        break;
    }
    fp_stop(fault);
}

} // namespace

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
