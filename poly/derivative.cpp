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

// The derivative of order s of poly at z, by its degree m = n - s: division
// for m > 1, the linear form D_1*z + D_0 (D_0 first in the sum) for m = 1,
// D_0 for m = 0, and (0, 0) when the degree is too small. D receives the
// copy of all n + 1 coefficients and the derivative's elements are formed
// from it. For m > 1 the copy is made within the division's sweep: element
// j + s just before D_j = f(j) D_(j+s) is formed from it, the s lowest after
// the sweep. The same copy, products and steps as copying, forming all the
// elements and dividing one after the other, in one pass over the storage.
template <int s>
Complex eval_derivative(Polynomial poly, Complex z, Polynomial& d, Polynomial& w)
{
    int32_t m = poly.degree - s;
    const Complex* a = poly.coef;
    Complex* dc = d.coef;
    if (m > 1) {
        auto copied_element = [a, dc](int32_t j) {
            dc[j + s] = a[j + s];
            return derivative_element<s>(dc, j);
        };
        w.degree = static_cast<int16_t>(m - 1);
        Complex value = horner_divide(m, copied_element, z, w.coef);
        for (int32_t k = s - 1; k >= 0; k--)
            dc[k] = a[k];
        d.degree = poly.degree;
        return value;
    }
    poly_copy(d, poly);
    auto element = [dc](int32_t j) { return derivative_element<s>(dc, j); };
    if (m == 1)
        return complex_add(element(0), complex_mul(element(1), z));
    if (m == 0)
        return element(0);
    return {0.0L, 0.0L};
}

// Obtains W and D, evaluates and releases both: the arrays are obtained even
// when the degree is too small.
template <int s>
Complex derivative_value(Polynomial poly, Complex z)
{
    Polynomial w = {poly.degree, nullptr};
    Polynomial d = {poly.degree, nullptr};
    poly_alloc(w);
    poly_alloc(d);
    Complex result = eval_derivative<s>(poly, z, d, w);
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
