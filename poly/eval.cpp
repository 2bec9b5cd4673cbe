#include "poly/eval.hpp"

void poly_divide(Polynomial poly, Complex z, Polynomial& quotient, Complex& remainder)
{
    int32_t n = poly.degree;
    const Complex* a = poly.coef;
    Complex* b = quotient.coef;
    quotient.degree = static_cast<int16_t>(n - 1);
    if (n == 0) {
        remainder = a[0];
        return;
    }
    // Horner: b_k = z*b_(k+1) + a_(k+1), z first in the product, product first in the sum.
    b[n - 1] = a[n];
    for (int32_t k = n - 2; k >= 0; k--)
        b[k] = complex_add(complex_mul(z, b[k + 1]), a[k + 1]);
    remainder = complex_add(complex_mul(z, b[0]), a[0]);
}

Complex poly_eval(Polynomial poly, Complex z)
{
    Polynomial quotient = {poly.degree, nullptr};
    poly_alloc(quotient);
    Complex remainder;
    poly_divide(poly, z, quotient, remainder);
    poly_free(quotient);
    return remainder;
}
