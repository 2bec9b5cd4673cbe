#pragma once

// The reader of the coefficient lines.

#include <cstdint>

#include "complex/complex.hpp"

// Characters of one coefficient line; the reader looks at no more than this
// many characters of any text it is given.
constexpr int16_t line_max = 100;

// Reads one coefficient line in the free notation. Every text gives a value;
// a zero denominator is the floating-point stop.
Complex complex_parse(const char* text);
