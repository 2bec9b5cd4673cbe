#pragma once

#include <cstdint>

#include "complex/complex.hpp"

// Size of the buffer that receives the text of one value.
constexpr int complex_text_size = 100;

// Writes z in the reader's notation into out; returns the text's length (< 100).
int16_t complex_format(Complex z, char out[complex_text_size], int16_t precision);
