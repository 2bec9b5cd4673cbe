#include "complex/complex.hpp"
#include "complex/sqrt_of_double.hpp"

Real complex_abs(Complex a)
{
    Real s = a.re * a.re + a.im * a.im;
    // The double rounding overflows from a modulus of about 1.34e154.
    return sqrt_of_double(round_to_double(s));
}

Complex complex_larger(Complex a, Complex b)
{
    Real na = a.re * a.re + a.im * a.im;
    Real nb = b.re * b.re + b.im * b.im;
    // Strict: equal squared moduli give the second argument.
    return na > nb ? a : b;
}
