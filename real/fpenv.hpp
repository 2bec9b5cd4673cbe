#pragma once

// The floating-point environment the program runs in.

// FpHeld is the machine's: RAIZ_X86 where the build sets the x87 and SSE
// units directly, <fenv.h> elsewhere.
#if defined(RAIZ_X86)
#include "real/fpheld_x86.hpp"
#else
#include "real/fpheld_fenv.hpp"
#endif

// 64-bit significands, rounding to nearest, and a stop ("Floating point
// error: <kind>.\n", status 1) on invalid operation, division by zero and
// overflow; underflow, inexact and denormal operands go on silently.
// The software type checks its own operations the same way.
void fp_setup();
// The machine's part of fp_setup: its units set as the program runs them.
void fp_start_environment();

// Library code that may raise exceptions on purpose (decimal conversion,
// formatting) runs between these two, with every exception masked.
// fp_restore gives back the environment and the flags of fp_hold: flags
// raised inside are dropped, a trap pending before still fires.
void fp_hold(FpHeld* saved);
void fp_restore(const FpHeld* saved);
