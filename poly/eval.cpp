/*
 * The value at z is the remainder of dividing by (x - z), so poly_eval divides into a scratch
 * quotient and drops it.
 */
#include "poly/eval.hpp"

#include "poly/horner.hpp"

void poly_divide(Polynomial poly, Complex z, Polynomial& quotient, Complex& remainder)
{
    int32_t n = poly.degree;
    const Complex* a = poly.coef;
    quotient.degree = static_cast<int16_t>(n - 1);
    // horner_divide needs n >= 1; for a constant the quotient's degree is already -1.
    if (n == 0) {
        remainder = a[0];
        return;
    }
    auto element = [a](int32_t k) { return a[k]; };
    remainder = horner_divide(n, element, z, quotient.coef);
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
