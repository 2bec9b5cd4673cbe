#pragma once

// Laguerre's method.

#include "poly/poly.hpp"

// Improves z in place towards a root of poly; true on success, false on
// failure.
bool laguerre_solve(Polynomial poly, Complex& z, Real tol, int16_t max_iter);
