#include "poly/derivative.hpp"
#include "poly/eval.hpp"

namespace {

// D evaluated at z by its degree m: division for m > 1, the linear form
// D_1*z + D_0 (D_0 first in the sum) for m = 1, D_0 for m = 0.
Complex eval_derivative(Polynomial d, Complex z, Polynomial& w)
{
    if (d.degree > 1) {
        Complex value;
        poly_divide(d, z, w, value);
        return value;
    }
    if (d.degree == 1)
        return complex_add(d.coef[0], complex_mul(d.coef[1], z));
    return d.coef[0];
}

// Obtains W and D and copies the polynomial into D.
void take_work_arrays(Polynomial poly, Polynomial& w, Polynomial& d)
{
    w = {poly.degree, nullptr};
    d = {poly.degree, nullptr};
    poly_alloc(w);
    poly_alloc(d);
    poly_copy(d, poly);
}

void release_work_arrays(Polynomial& w, Polynomial& d)
{
    poly_free(w);
    poly_free(d);
}

} // namespace

Complex poly_eval_d1(Polynomial poly, Complex z)
{
    Polynomial w, d;
    take_work_arrays(poly, w, d);
    Complex result = {0.0L, 0.0L};
    int32_t n = poly.degree;
    if (n >= 1) {
        d.degree = static_cast<int16_t>(n - 1);
        // Ascending, so element k+1 still holds a_(k+1) when element k is written.
        for (int32_t k = 0; k <= n - 1; k++) {
            long double f = static_cast<long double>(k + 1);
            d.coef[k].re = f * d.coef[k + 1].re;
            d.coef[k].im = f * d.coef[k + 1].im;
        }
        result = eval_derivative(d, z, w);
    }
    release_work_arrays(w, d);
    return result;
}

Complex poly_eval_d2(Polynomial poly, Complex z)
{
    Polynomial w, d;
    take_work_arrays(poly, w, d);
    Complex result = {0.0L, 0.0L};
    int32_t n = poly.degree;
    if (n >= 2) {
        d.degree = static_cast<int16_t>(n - 2);
        for (int32_t k = 0; k <= n - 2; k++) {
            // (k+1)(k+2) is at most 32767 * 32768: exact in 64 bits.
            long double f = static_cast<long double>(int64_t{k + 1} * (k + 2));
            d.coef[k].re = f * d.coef[k + 2].re;
            d.coef[k].im = f * d.coef[k + 2].im;
        }
        result = eval_derivative(d, z, w);
    }
    release_work_arrays(w, d);
    return result;
}
