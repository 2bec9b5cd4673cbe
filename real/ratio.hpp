#pragma once

// Exact quotients rounded once: of two decimal numbers, and of a value by a
// power of ten.

#include <cstdint>

#include "real/real.hpp"
#include "real/realtext.hpp"

// The value nearest to a / b (ties to even), computed from the exact
// decimals, negative when asked: a zero of that sign when it is below half
// the smallest subnormal. False, out untouched, when b is zero or the
// quotient rounds beyond the largest finite value. Each has at most
// real_digits_max digits.
bool real_from_ratio(DecimalDigits a, DecimalDigits b, bool negative, Real& out);

// |x| / 10^q rounded to the nearest integer, ties to even, into n; false
// when it is not below 2^64, or when the quotient's integers would not fit
// (from about 2^64 on either way: the caller keeps the quotient near it).
bool real_round_to_place(Real x, std::int32_t q, std::uint64_t& n);
