#pragma once

// The values of a polynomial's first and second derivatives.

#include "poly/poly.hpp"

// p'(z) and p''(z); (0, 0) when the degree is too small. Each call owns two
// work arrays of degree + 1 elements.
Complex poly_eval_d1(Polynomial poly, Complex z);
Complex poly_eval_d2(Polynomial poly, Complex z);
