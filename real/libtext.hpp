#pragma once

// The library's decimal conversions of Real.

#include <cstddef>

#include "real/real.hpp"

// The library's decimal conversions of Real, for the cases realtext.cpp does
// not work out itself: the C library's for long double, MPFR's for the
// software type. They may raise exceptions on purpose: call them with the
// traps held.
Real library_decimal(const char* text);
int library_fixed(char* out, std::size_t room, int width, int decimals, Real x);
int library_exponent(char* out, std::size_t room, int width, int decimals, Real x);
