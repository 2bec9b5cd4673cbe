#pragma once

// Muller's method.

#include "poly/poly.hpp"

// Improves z in place towards a root of poly; true on success, false on
// failure.
// The starting points are z, z + spacing(1+i) and z + 2 spacing(1+i).
bool muller_solve(Polynomial poly, Complex& z, Real tol, int16_t max_iter, Real spacing);
