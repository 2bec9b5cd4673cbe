#include "complex/complex.hpp"
#include "complex/round.hpp"

long double complex_abs(Complex a)
{
    long double s = a.re * a.re + a.im * a.im;
    // The double rounding overflows from a modulus of about 1.34e154.
    return sqrt_of_double(round_to_double(s));
}

Complex complex_larger(Complex a, Complex b)
{
    long double na = a.re * a.re + a.im * a.im;
    long double nb = b.re * b.re + b.im * b.im;
    // Strict: equal squared moduli give the second argument.
    return na > nb ? a : b;
}
