#pragma once

#include "poly/poly.hpp"

// (n-1)((n-1) p'(z)^2 - n p(z) p''(z)), the quantity under Laguerre's root.
Complex laguerre_term(Polynomial poly, Complex z);
// Improves z in place towards a root of poly; 1 on success, 0 on failure.
int16_t laguerre_solve(Polynomial poly, Complex& z, Real tol, int16_t max_iter);
