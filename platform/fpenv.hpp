#pragma once

#include <fenv.h>

// The program's floating-point environment: 64-bit significands, rounding to
// nearest, and traps on invalid operation, division by zero and overflow.
// Underflow, inexact and denormal operands go on silently. A trap ends the
// process at once with "Floating point error: <kind>.\n" and status 1.
void fp_setup();

// Library code outside the program's own arithmetic (decimal conversion,
// formatting) may raise exceptions on purpose; run it between these two.
void fp_hold(fenv_t* saved);
void fp_restore(const fenv_t* saved);
