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

namespace {

// The general evaluation: any point, any coefficients; its bound carried in
// the 80-bit type, with the underflow of every step allowed for.
Evaluation eval_general(Work w, Complex z)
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

// The fast evaluation, for coefficients that fit the double's range
// (Work.fast) at points within 2^fast_exponent: the bound is carried in
// double beside the 80-bit chains. Each |b|_1 is rounded to double and
// raised by the double's smallest subnormal a step (bound_floor), which
// covers its rounding and any underflow; the double bound's own roundings,
// a few of 2^-53 a step, are covered by raising it by 2^-30 at the end.
// Inside the unit circle nothing grows; outside, z is scaled by 2^-shift
// and the partial sums and bounds by 2^-t once the bound passes 2^200,
// checked every renorm_every steps (in which it grows at most 14-fold a
// step, far from the double's overflow).
constexpr int32_t fast_exponent = 400;
constexpr double bound_floor = 8 * 0x1p-1074;
constexpr int32_t renorm_every = 128;
constexpr double renorm_above = 0x1p+200;

double norm1_double(Complex b)
{
    return real_to_double(complex_norm1(b));
}

int32_t double_exponent_of(double x)
{
    return real_ilogb(real_of_double(x));
}

template <bool scaled>
Evaluation eval_fast(Work w, Complex zs, int32_t shift, double az)
{
    const Complex* c = w.c;
    Complex b = c[w.m];
    Complex d = {real_zero, real_zero};
    Real g = real_one;
    Real down = real_pow2(-shift);
    double nb = norm1_double(b);
    double nd = 0;
    double mu = 0;
    double nu = 0;
    int32_t scale = 0;
    for (int32_t k = w.m - 1; k >= 0; k--) {
        Complex a = c[k];
        if constexpr (scaled) {
            g = g * down;
            scale += shift;
            a = complex_scale(g, a);
        }
        Complex d_new = complex_add(complex_mul(zs, d), b);
        b = complex_add(complex_mul(zs, b), a);
        d = d_new;
        double nb_new = norm1_double(b);
        double nd_new = norm1_double(d);
        nu = az * (nu + product_units * nd) + sum_units * nd_new + mu + bound_floor;
        mu = az * (mu + product_units * nb) + sum_units * nb_new + bound_floor;
        nb = nb_new;
        nd = nd_new;
        if constexpr (scaled) {
            if (k % renorm_every == 0 && mu > renorm_above) {
                int32_t t = double_exponent_of(mu);
                Real r = real_pow2(-t);
                double rd = real_to_double(r);
                b = complex_scale(r, b);
                d = complex_scale(r, d);
                g = g * r;
                mu = mu * rd;
                nu = nu * rd;
                nb = nb * rd;
                nd = nd * rd;
                scale += t;
            }
        }
    }
    Real u = real_pow2(unit_exponent);
    Real raise = real_one + real_pow2(-30);
    // The 80-bit chains' own underflow, far below anything at this range.
    Real floor = real_pow2(-15000);
    return {
        b,     d,    real_of_double(mu) * u * raise + floor, real_of_double(nu) * u * raise + floor,
        scale, shift};
}

} // namespace

Evaluation eval_bounded(Work w, Complex z)
{
    if (w.fast && complex_ilogb(z) < fast_exponent) {
        Real az = complex_abs_upper(z);
        if (az <= real_one)
            return eval_fast<false>(w, z, 0, real_to_double(az));
        int32_t shift = complex_ilogb(z);
        shift = shift < 0 ? 0 : shift;
        Complex zs = complex_ldexp(z, -shift);
        return eval_fast<true>(w, zs, shift, real_to_double(complex_abs_upper(zs)) * (1 + 0x1p-50));
    }
    return eval_general(w, z);
}
