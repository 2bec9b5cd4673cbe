#pragma once

// The decimal conversion of the reader's number texts.

#include <cstdint>

#include "real/real.hpp"

// The value of the longest start of the first n characters of text that is
// an optional sign, then digits with at most one point; a text without
// digits is zero, negative after a "-". n is at most the line's 100.
Real decimal_prefix(const char* text, int16_t n);
