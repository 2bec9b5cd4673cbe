#include <cstdint>

#include "allroots/allroots_internal.hpp"
#include "allroots/scale.hpp"

namespace {

// The partial sums and their bounds are scaled down by 2^-renorm_step once
// one passes 2^renorm_limit: far below the overflow even for z's parts up
// to 2 (the derivative's bound is the largest of them).
constexpr int32_t renorm_limit = 100;
constexpr int32_t renorm_step = 100;

// The bound on one step's rounding: a product z*b errs by at most
// 4.02 u |z| |b| <= 5 u |z| ||b||_1, a sum by u ||sum||_1 (2 allows for the
// bound's own roundings); each of the step's operations may also lose 2^-16445
// to underflow, and the scaled coefficient as much again: 16 of them in all
// bound that absolute part, carried in units of u.
constexpr int product_units = 5;
constexpr int sum_units = 2;

// u = 2^-64, the unit roundoff of the 64-bit significand; the bound, formed
// in m steps of a few roundings each, is raised by 2^-40 at the end.
constexpr int32_t unit_exponent = -64;

Real bound_raise()
{
    return real_one + real_pow2(-40);
}

} // namespace

Evaluation eval_bounded(Work w, Complex z)
{
    int32_t shift = complex_ilogb(z);
    if (shift < 0)
        shift = 0;
    Complex zs = complex_ldexp(z, -shift);
    // |zs| from above; where its square would underflow the sum of the parts
    // is enough (it is then far below 1).
    Real az = complex_norm1(zs);
    if (az > real_pow2(-8000))
        az = complex_abs_upper(zs);
    Real eta_u = real_pow2(-16445 + 4 - unit_exponent);
    Real down = real_pow2(-shift);
    Real renorm = real_pow2(-renorm_step);
    Real limit = real_pow2(renorm_limit);
    Real product = real_from_int(product_units);
    Real sum = real_from_int(sum_units);

    Complex b = w.c[w.m];
    Complex d = {real_zero, real_zero};
    Real mu = real_zero;
    Real nu = real_zero;
    Real g = real_one;
    int32_t scale = 0;
    for (int32_t k = w.m - 1; k >= 0; k--) {
        g = g * down;
        scale += shift;
        Complex d_new = complex_add(complex_mul(zs, d), b);
        Complex b_new = complex_add(complex_mul(zs, b), complex_scale(g, w.c[k]));
        Real nb = complex_norm1(b);
        Real nd = complex_norm1(d);
        Real nb_new = complex_norm1(b_new);
        nu = az * (nu + product * nd) + sum * complex_norm1(d_new) + mu + eta_u;
        mu = az * (mu + product * nb) + sum * nb_new + eta_u;
        b = b_new;
        d = d_new;
        if (nb_new > limit || complex_norm1(d) > limit || nu > limit) {
            b = complex_scale(renorm, b);
            d = complex_scale(renorm, d);
            mu = mu * renorm;
            nu = nu * renorm;
            g = g * renorm;
            scale += renorm_step;
        }
    }
    Real u = real_pow2(unit_exponent);
    Real raise = bound_raise();
    return {b, d, mu * u * raise, nu * u * raise, scale, shift};
}
