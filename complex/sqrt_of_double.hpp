#pragma once

// The square root every complex root and modulus is taken with.

#include "real/real.hpp"

// Square root of a double, taken in extended precision: the extended value
// nearest to the exact root of the double.
inline Real sqrt_of_double(Real d)
{
    return real_sqrt(d);
}
