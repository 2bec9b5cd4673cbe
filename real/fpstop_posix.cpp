/*
 * Turns SIGFPE into the floating-point stop, its kind taken from the signal's si_code.
 */
#include "real/fpstop.hpp"

#include <csignal>
#include <cstring>

namespace {

// Async-signal-safe, as fp_stop is.
void on_fpe(int, siginfo_t* info, void*)
{
    // Codes not listed below, invalid operation among them, stop as a domain error.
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

void fp_stop_on_traps()
{
    struct sigaction sa;
    memset(&sa, 0, sizeof sa);
    sa.sa_sigaction = on_fpe;
    // Without SA_SIGINFO the handler would not be given the siginfo_t it reads.
    sa.sa_flags = SA_SIGINFO;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGFPE, &sa, nullptr);
}
