#pragma once

#include <cstdint>

#include "poly/poly.hpp"

// The coefficients, highest power first, on standard output wrapped to width.
void poly_list(Polynomial poly, int16_t width, int16_t precision);
