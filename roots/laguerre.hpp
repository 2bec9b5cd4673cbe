#pragma once

// Laguerre's method.

#include "poly/poly.hpp"

// Improves z in place towards a root of poly; 1 on success, 0 on failure.
int16_t laguerre_solve(Polynomial poly, Complex& z, Real tol, int16_t max_iter);
