#include "complex/complex.hpp"

Real complex_abs(Complex a)
{
    // The double rounding overflows from a modulus of about 1.34e154.
    return real_sqrt_of_double(complex_abs_squared(a));
}

Complex complex_larger(Complex a, Complex b)
{
    Real na = complex_abs_squared(a);
    Real nb = complex_abs_squared(b);
    // Strict: equal squared moduli give the second argument.
    return na > nb ? a : b;
}
