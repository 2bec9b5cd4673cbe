#pragma once

// The text of a complex value, in the reader's notation.

#include <cstdint>

#include "complex/complex.hpp"

// Size of the buffer that receives the text of one value.
constexpr int complex_text_size = 100;

// Writes z in the reader's notation into out; returns the text's length (< 100).
// A part from 10^36 up is written with an exponent; the precision is taken
// between 0 and 10 decimals, so that every text fits.
int16_t complex_format(Complex z, char out[complex_text_size], int16_t precision);
