#pragma once

// Polynomials with complex coefficients and their storage.

#include <cstdint>

#include "complex/complex.hpp"

// coef[i] is the coefficient of z^i; coef[degree] is the leading one. The
// storage holds at least degree + 1 elements. Passing a Polynomial by value
// shares the array: only the owner that obtained it releases it.
struct Polynomial {
    int16_t degree;
    Complex* coef;
};

// Storage for degree + 1 uncleared elements; a count below 1, or storage that
// cannot be had, is the memory stop.
void poly_alloc(Polynomial& poly);
void poly_free(Polynomial& poly);
// dest takes src's degree and elements 0..degree; dest's storage must hold them.
void poly_copy(Polynomial& dest, Polynomial src);
// Element k becomes the former element degree - k: z^n p(1/z).
void poly_reverse(Polynomial& poly);
// q(w) = w^n p(1/w) in storage of its own, which the caller releases.
Polynomial poly_reversed(Polynomial poly);
