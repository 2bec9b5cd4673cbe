#pragma once

// The complex numbers of the program and their arithmetic.

#include <cstdint>

#include "real/real.hpp"

struct Complex {
    Real re, im;
};

// Each formula is one rounding per product and per sum, in the operand order
// written; callers rely on the exact bits, so none of these may be regrouped.
// Defined here so that the loops over coefficients keep their values in
// registers: called across files, every 80-bit result would make a round
// trip through memory that stalls the next operation.
inline Complex complex_add(Complex a, Complex b)
{
    return {a.re + b.re, a.im + b.im};
}

inline Complex complex_sub(Complex a, Complex b)
{
    return {a.re - b.re, a.im - b.im};
}

inline Complex complex_mul(Complex a, Complex b)
{
    return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re};
}

inline Complex complex_neg(Complex a)
{
    return {-a.re, -a.im};
}

inline Complex complex_square(Complex a)
{
    // 2*re is formed first, then multiplied by im.
    return {a.re * a.re - a.im * a.im, (real_from_int(2) * a.re) * a.im};
}

inline Complex complex_scale(Real r, Complex a)
{
    return {r * a.re, r * a.im};
}

inline Complex complex_add_real(Real r, Complex a)
{
    return {r + a.re, a.im};
}

// |a|^2, the sum of the parts' squares.
inline Real complex_abs_squared(Complex a)
{
    return a.re * a.re + a.im * a.im;
}

// Stops the program with the division message when |b|^2 is exactly zero.
Complex complex_div(Complex a, Complex b);
// No zero test: the reciprocal of zero divides 0 by 0, which is the
// floating-point stop ("Domain").
Complex complex_recip(Complex a);

// Modulus from the double rounding of |a|^2.
Real complex_abs(Complex a);
// a if |a|^2 > |b|^2, otherwise b: ties give b.
Complex complex_larger(Complex a, Complex b);

// c[0]*c[1]*...*c[n-1] and c[0]+...+c[n-1], left to right; n <= 0 gives 1 and 0.
Complex complex_product(int16_t n, const Complex c[]);
Complex complex_sum(int16_t n, const Complex c[]);

// Principal square root, every root taken of a double rounding.
Complex complex_sqrt(Complex z);
