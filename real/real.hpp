#pragma once

// Real, the program's number type, as the build chose it.

// The program's reals: the 80-bit extended format, 64-bit significand with
// an explicit integer bit, 15-bit exponent, rounding to nearest. The build
// names one: RAIZ_X87, long double itself, where the hardware has it;
// RAIZ_SOFT_REAL, the software type, elsewhere or when asked for.
#if defined(RAIZ_X87)
#include "real/real_x87.hpp"
#elif defined(RAIZ_SOFT_REAL)
#include "real/real_soft.hpp"
#else
#error "the build names the arithmetic: RAIZ_X87 or RAIZ_SOFT_REAL"
#endif

#if defined(__FAST_MATH__)
#error "raiz must not be built with -ffast-math"
#endif

constexpr Real real_zero = real_from_int(0);
constexpr Real real_one = real_from_int(1);

// The square root of x rounded to double, taken in extended precision: the
// extended value nearest to the exact root of that double. Every modulus and
// complex root is taken so.
inline Real real_sqrt_of_double(Real x)
{
    return real_sqrt(round_to_double(x));
}
