#pragma once

// The floating-point environment the program runs in.

// FpHeld is the machine's: RAIZ_X86 where the build sets the x87 and SSE
// units directly, <fenv.h> elsewhere.
#if defined(RAIZ_X86)
#include "real/fpheld_x86.hpp"
#else
#include "real/fpheld_fenv.hpp"
#endif

// The program's floating-point environment: 64-bit significands, rounding to
// nearest, and traps on invalid operation, division by zero and overflow.
// Underflow, inexact and denormal operands go on silently. A trap ends the
// process at once with "Floating point error: <kind>.\n" and status 1. The
// software type's operations make the same checks themselves; where the
// hardware does not trap, they are the only ones.
void fp_setup();

// Library code outside the program's own arithmetic (decimal conversion,
// formatting) may raise exceptions on purpose; run it between these two.
// Inside, every exception is masked. fp_restore gives back both control
// words and the flags as they stood at fp_hold: those raised inside are
// dropped, so they cannot fire later; a trap already pending at fp_hold
// still fires.
void fp_hold(FpHeld* saved);
void fp_restore(const FpHeld* saved);
