#include "platform/fpenv.hpp"
#include "platform/fpstop.hpp"

#include <cfloat>
#include <climits>
#include <csignal>
#include <cstring>

#if !defined(__x86_64__) && !defined(__i386__)
#error "raiz needs the x87 80-bit extended format"
#endif
static_assert(LDBL_MANT_DIG == 64, "long double must have a 64-bit significand");
#if defined(__FAST_MATH__)
#error "raiz must not be built with -ffast-math"
#endif

namespace {

// x87 control word: all six exceptions masked except the three we trap,
// precision control 64-bit (bits 8-9 = 11), rounding to nearest (bits 10-11 = 00).
constexpr unsigned short x87_control = 0x037F & ~(0x01 | 0x04 | 0x08);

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

void fp_setup()
{
    struct sigaction sa;
    memset(&sa, 0, sizeof sa);
    sa.sa_sigaction = on_fpe;
    sa.sa_flags = SA_SIGINFO;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGFPE, &sa, nullptr);

    fesetround(FE_TONEAREST);
    feclearexcept(FE_ALL_EXCEPT);
    // Sets the SSE unit's traps as well; double arithmetic follows the same rules.
    feenableexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
    unsigned short cw = x87_control;
    __asm__ volatile("fldcw %0" : : "m"(cw));
}

void fp_hold(fenv_t* saved)
{
    feholdexcept(saved);
}

void fp_restore(const fenv_t* saved)
{
    // Flags raised on purpose inside the held region must not fire later.
    feclearexcept(FE_ALL_EXCEPT);
    fesetenv(saved);
}
