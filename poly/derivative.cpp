#include "poly/derivative.hpp"

#include "poly/horner.hpp"

namespace {

// Element k of the derivative of order s (1 or 2) of the polynomial whose
// coefficients are in a: (k+1) a_(k+1), or (k+1)(k+2) a_(k+2), the integer
// factor converted exactly and applied to each part. (k+1)(k+2) is at most
// 32767 * 32768: exact in 64 bits.
template <int s>
Complex derivative_element(const Complex* a, int32_t k)
{
    Real f;
    if constexpr (s == 1)
        f = real_from_int(k + 1);
    else
        f = real_from_int(int64_t{k + 1} * (k + 2));
    return {f * a[k + s].re, f * a[k + s].im};
}

// The derivative of order s of poly at z, from a copy D of all n + 1
// coefficients and a work array W, obtained even for too small a degree:
// the call takes and fills the storage the method does, and meets the
// memory stop where it does. a_(k+s) is copied just before the element k is
// formed from it, so the storage is swept once; the s lowest come last.
template <int s>
Complex derivative_value(Polynomial poly, Complex z)
{
    Polynomial w = {poly.degree, nullptr};
    Polynomial d = {poly.degree, nullptr};
    poly_alloc(w);
    poly_alloc(d);

    const Complex* a = poly.coef;
    Complex* dc = d.coef;
    auto element = [a, dc](int32_t k) {
        dc[k + s] = a[k + s];
        return derivative_element<s>(dc, k);
    };
    // The derivative's degree m picks the evaluation: division for m > 1,
    // the linear form D_1*z + D_0 (D_0 first in the sum) for m = 1, D_0 for m = 0.
    int32_t m = poly.degree - s;
    Complex result = {real_zero, real_zero};
    if (m > 1)
        result = horner_divide(m, element, z, w.coef);
    else if (m == 1)
        result = complex_add(element(0), complex_mul(element(1), z));
    else if (m == 0)
        result = element(0);
    for (int32_t k = 0; k < s && k <= poly.degree; k++)
        dc[k] = a[k];

    poly_free(w);
    poly_free(d);
    return result;
}

} // namespace

Complex poly_eval_d1(Polynomial poly, Complex z)
{
    return derivative_value<1>(poly, z);
}

Complex poly_eval_d2(Polynomial poly, Complex z)
{
    return derivative_value<2>(poly, z);
}
