#pragma once

// A step of Laguerre's method on its own: for its tests, not for callers.

#include "poly/poly.hpp"

// (n-1)((n-1) p'(z)^2 - n p(z) p''(z)), the quantity under Laguerre's root.
Complex laguerre_term(Polynomial poly, Complex z);
