#pragma once

// The quotient of two decimal numbers, rounded once.

#include "real/real.hpp"
#include "real/realtext.hpp"

// The value nearest to a / b (ties to even), computed from the exact
// decimals, negative when asked: a zero of that sign when it is below half
// the smallest subnormal. False, out untouched, when b is zero or the
// quotient rounds beyond the largest finite value. Each has at most
// real_digits_max digits.
bool real_from_ratio(DecimalDigits a, DecimalDigits b, bool negative, Real& out);
