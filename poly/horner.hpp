#pragma once

// The one Horner loop the evaluations share.

#include <cstdint>

#include "complex/complex.hpp"

// Synthetic division by (x - z) of the degree-n polynomial (n >= 1) whose
// element k is coef(k), called once each from n down to 0: b_(n-1) = coef(n),
// then b_k = z*b_(k+1) + coef(k+1), z first in the product and the product
// first in the sum. b gets b_0..b_(n-1); the result is z*b_0 + coef(0).
template <class Coef>
Complex horner_divide(int32_t n, Coef coef, Complex z, Complex* b)
{
    Complex acc = coef(n);
    b[n - 1] = acc;
    for (int32_t k = n - 2; k >= 0; k--) {
        acc = complex_add(complex_mul(z, acc), coef(k + 1));
        b[k] = acc;
    }
    return complex_add(complex_mul(z, acc), coef(0));
}
