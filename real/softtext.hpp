#pragma once

// The decimal texts of the software extended type.

#include <cstddef>

#include "real/softreal.hpp"

// The decimal conversions of the software extended type, by GNU MPFR at the
// format's precision and exponent range, with its subnormals; the same texts
// and values as the C library gives for the x87 format. See realtext.hpp.
SoftReal soft_from_decimal(const char* text);
int soft_fixed(char* out, std::size_t room, int width, int decimals, SoftReal x);
int soft_exponent(char* out, std::size_t room, int width, int decimals, SoftReal x);
