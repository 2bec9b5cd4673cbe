#pragma once

// Exponents and exact powers of two of the 80-bit type, and values held as
// a significand and an exponent of their own, so that no product or
// quotient of the root finder's can overflow.

#include <cstdint>

#include "complex/complex.hpp"

// No approximation leaves the square of half-side 2^working_exponent: the
// differences of two, and sums of m terms of their size, stay finite.
constexpr int32_t working_exponent = 16300;

// What real_ilogb gives for 0: below every exponent a value can have, and
// still far from the int32 range when added to one.
constexpr int32_t exponent_of_zero = -1000000;

// floor(log2 |x|) for finite x, from its bits; exponent_of_zero for 0.
int32_t real_ilogb(Real x);
// That of the larger part.
int32_t complex_ilogb(Complex z);
// 2^e exactly, for e from -16445 (the smallest subnormal) to 16383; 0 below.
Real real_pow2(int32_t e);
// x * 2^e, in steps exact but for the last; the result must not overflow.
Real real_ldexp(Real x, int32_t e);
Complex complex_ldexp(Complex z, int32_t e);

// |re| + |im|: at least |z| and at most sqrt(2)|z|, without a root.
inline Real complex_norm1(Complex z)
{
    return real_fabs(z.re) + real_fabs(z.im);
}

// Bounds on |z| above and below, for any finite z (no square overflows or
// underflows: the parts are scaled first).
Real complex_abs_upper(Complex z);
Real complex_abs_lower(Complex z);

// m * 2^e, with the larger part of m in [1, 2) or m zero (e is then 0).
struct WideComplex {
    Complex m;
    int32_t e;
};
struct WideReal {
    Real m;
    int32_t e;
};

WideComplex wide_of(Complex z);
WideReal wide_of_real(Real x);
WideComplex wide_mul(WideComplex a, WideComplex b);
// a / b for b nonzero.
WideComplex wide_div(WideComplex a, WideComplex b);
WideComplex wide_sub(WideComplex a, WideComplex b);
WideReal wide_real_mul(WideReal a, WideReal b);
WideReal wide_real_div(WideReal a, WideReal b);
// The value as a Real, the exponent held to at most `cap` (so that what is
// formed from it cannot overflow).
Complex wide_value(WideComplex a, int32_t cap);
Real wide_real_value(WideReal a, int32_t cap);

// Bounds from above and below for values a few roundings of 2^-64 off:
// raised by 2^-50, and by the smallest subnormal, which changes nothing but
// among the subnormals, where the roundings are coarse.
Real raised(Real x);
Real lowered(Real x);

// A radius from 2^huge_exponent on is taken as unbounded: the disk may hold
// roots beyond the type's range.
constexpr int32_t huge_exponent = working_exponent - 4;
// A radius as a Real, never below the value (2^huge_exponent from there on).
Real radius_value(WideReal r);
// x 2^e; a + b from above.
WideReal wide_scaled(Real x, int32_t e);
WideReal wide_raised_sum(WideReal a, WideReal b);
