#include "poly/trim.hpp"

namespace {

bool is_zero(Complex c)
{
    // A negative zero compares equal to zero and counts as one.
    return c.re == real_zero && c.im == real_zero;
}

// Removes the factor z^k of the k zero low-order coefficients; the count
// stops at the leading coefficient.
void trim_low_order(Polynomial& p)
{
    int32_t k = 0;
    while (k < p.degree && is_zero(p.coef[k]))
        k++;
    // Without a zero root nothing moves; the array is not swept for it.
    if (k == 0)
        return;
    for (int32_t i = 0; i <= p.degree - k; i++)
        p.coef[i] = p.coef[i + k];
    p.degree = static_cast<int16_t>(p.degree - k);
}

} // namespace

void poly_trim_zero_roots(Polynomial& p)
{
    trim_low_order(p);
    // A zero leading coefficient would give q zero low-order coefficients,
    // and |q(1/z)| would pass almost any point.
    while (p.degree > 0 && is_zero(p.coef[p.degree]))
        p.degree--;
}
