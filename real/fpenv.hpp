#pragma once

#include <cstdint>
#include <fenv.h>

// The program's floating-point environment: 64-bit significands, rounding to
// nearest, and traps on invalid operation, division by zero and overflow.
// Underflow, inexact and denormal operands go on silently. A trap ends the
// process at once with "Floating point error: <kind>.\n" and status 1. The
// software type's operations make the same checks themselves; where the
// hardware does not trap, they are the only ones.
void fp_setup();

#if defined(__x86_64__) || defined(__i386__)
// What fp_hold keeps to give back: the x87 control and status words and the
// SSE control and status register.
struct FpHeld {
    uint16_t x87_control;
    uint16_t x87_status;
    uint32_t mxcsr;
};
#else
// Elsewhere, the whole environment of <fenv.h>.
struct FpHeld {
    fenv_t env;
};
#endif

// Library code outside the program's own arithmetic (decimal conversion,
// formatting) may raise exceptions on purpose; run it between these two.
// Inside, every exception is masked. fp_restore gives back both control
// words and the flags as they stood at fp_hold: those raised inside are
// dropped, so they cannot fire later; a trap already pending at fp_hold
// still fires.
void fp_hold(FpHeld* saved);
void fp_restore(const FpHeld* saved);
