#include "poly/derivative.hpp"
#include "poly/horner.hpp"

namespace {

// Element k of the derivative of order s (1 or 2) of the polynomial in a:
// (k+1) a_(k+1), or (k+1)(k+2) a_(k+2), the integer factor converted exactly
// and applied to each part. (k+1)(k+2) is at most 32767 * 32768: exact in
// 64 bits.
template <int s>
Complex derivative_element(const Complex* a, int32_t k)
{
    long double f;
    if constexpr (s == 1)
        f = static_cast<long double>(k + 1);
    else
        f = static_cast<long double>(int64_t{k + 1} * (k + 2));
    return {f * a[k + s].re, f * a[k + s].im};
}

// The derivative of order s of the polynomial copied into D, at z, by its
// degree m: division for m > 1, the linear form D_1*z + D_0 (D_0 first in the
// sum) for m = 1, D_0 for m = 0, and (0, 0) when the degree is too small.
// The division forms each element from D as it reaches it rather than writing
// all of them back into D first: the same products and the same steps, in
// one sweep over the coefficients instead of two.
template <int s>
Complex eval_derivative(Polynomial d, Complex z, Polynomial& w)
{
    int32_t m = d.degree - s;
    const Complex* a = d.coef;
    auto element = [a](int32_t k) { return derivative_element<s>(a, k); };
    if (m > 1) {
        w.degree = static_cast<int16_t>(m - 1);
        return horner_divide(m, element, z, w.coef);
    }
    if (m == 1)
        return complex_add(element(0), complex_mul(element(1), z));
    if (m == 0)
        return element(0);
    return {0.0L, 0.0L};
}

// Obtains W and D, copies the polynomial into D, evaluates and releases both:
// the arrays are obtained even when the degree is too small.
template <int s>
Complex derivative_value(Polynomial poly, Complex z)
{
    Polynomial w = {poly.degree, nullptr};
    Polynomial d = {poly.degree, nullptr};
    poly_alloc(w);
    poly_alloc(d);
    poly_copy(d, poly);
    Complex result = eval_derivative<s>(d, z, w);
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
