#pragma once

// A polynomial's value and its synthetic division.

#include "poly/poly.hpp"

// Synthetic division by (x - z): quotient gets degree n - 1 and elements
// 0..n-1 (its storage must hold n), remainder gets p(z). n = 0 writes no element.
void poly_divide(Polynomial poly, Complex z, Polynomial& quotient, Complex& remainder);
// p(z) by synthetic division into a work array of its own.
Complex poly_eval(Polynomial poly, Complex z);
