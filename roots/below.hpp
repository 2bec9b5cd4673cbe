#pragma once

// The root finders' test of a value against a bound.

#include "complex/complex.hpp"

// The methods' test of a value against a bound. Strict: a modulus equal to
// the bound is not below it.
inline bool below(Complex v, Real bound)
{
    return complex_abs(v) < bound;
}
