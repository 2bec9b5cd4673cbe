#pragma once

#include <cstring>

#include "complex/complex.hpp"

// Bit for bit: the ten bytes of the extended format, laid out alike by the
// x87 and the software type, so -0 and +0 differ.
inline bool same(Real a, Real b)
{
    return std::memcmp(&a, &b, 10) == 0;
}

inline bool same(Complex a, Complex b)
{
    return same(a.re, b.re) && same(a.im, b.im);
}
