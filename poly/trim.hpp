#pragma once

// The polynomial without its zero roots and its zero leading coefficients.

#include "poly/poly.hpp"

// Removes the factor z^k of the k zero low-order coefficients, then the
// zero leading coefficients; never below degree 0.
void poly_trim_zero_roots(Polynomial& p);
