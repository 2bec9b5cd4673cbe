#include <cstdint>
#include <cstdlib>

#include "allroots/allroots_internal.hpp"
#include "allroots/lanes.hpp"
#include "allroots/scale.hpp"
#include "platform/storage.hpp"

namespace {

// A correction below 2^-62 of the point changes at most its last two bits.
constexpr int32_t stall_exponent = -62;

// 1/d, from the parts as they stand while |d|^2 is safely inside the range,
// else scaled; zero for a d so small that its reciprocal could overflow a sum
// of m of them (the two points are then one for the iteration).
Complex reciprocal(Complex d, Real low, Real high)
{
    Real n = complex_norm1(d);
    if (n > low && n < high) {
        Real q = complex_abs_squared(d);
        return {d.re / q, -d.im / q};
    }
    int32_t t = complex_ilogb(d);
    if (t < -16000)
        return {real_zero, real_zero};
    Complex s = complex_ldexp(d, -t);
    Real q = complex_abs_squared(s);
    return complex_ldexp({s.re / q, -s.im / q}, -t);
}

// Sum over j != i of 1/(z_i - z_j).
Complex coupling(const Complex* z, int32_t m, int32_t i)
{
    Real low = real_pow2(-8000);
    Real high = real_pow2(8000);
    Complex s = {real_zero, real_zero};
    for (int32_t j = 0; j < m; j++) {
        if (j != i)
            s = complex_add(s, reciprocal(complex_sub(z[i], z[j]), low, high));
    }
    return s;
}

Real clamp(Real x, Real bound)
{
    if (x > bound)
        return bound;
    if (x < -bound)
        return -bound;
    return x;
}

// The points in double beside the 80-bit ones, for the sums of
// 1/(z_i - z_j), while every point lies within 2^double_points_exponent;
// the sum steers the step only, and its double rounding costs the step
// nothing it cannot make up in the next.
constexpr int32_t double_points_exponent = 400;

struct Coupling {
    bool in_double;
    double* re;
    double* im;
};

void set_double_point(Coupling& c, const Complex* z, int32_t i)
{
    if (complex_ilogb(z[i]) >= double_points_exponent) {
        c.in_double = false;
        return;
    }
    c.re[i] = real_to_double(z[i].re);
    c.im[i] = real_to_double(z[i].im);
}

Complex coupling_sum(const Coupling& c, const Complex* z, int32_t m, int32_t i)
{
    if (!c.in_double)
        return coupling(z, m, i);
    double sr = 0;
    double si = 0;
    coupling_double(c.re, c.im, m, i, sr, si);
    return {real_of_double(sr), real_of_double(si)};
}

// One round on z[i]: its bounded evaluation into ev, then, unless p is at
// the level of its rounding errors or the step would change only z's last
// bits, the Aberth step (and true: ev is then of the point before it).
bool aberth_step(Work w, Complex* z, int32_t i, Evaluation& ev, Coupling& cp)
{
    ev = eval_bounded(w, z[i]);
    if (complex_norm1(ev.p) <= ev.p_err || polish_suffices(w, z[i], ev))
        return false;
    // p'/p - sum 1/(z_i - z_j); its reciprocal is the correction.
    WideComplex g = wide_div(wide_of(ev.dp), wide_of(ev.p));
    g.e -= ev.shift;
    WideComplex d = wide_sub(g, wide_of(coupling_sum(cp, z, w.m, i)));
    if (d.m.re == real_zero && d.m.im == real_zero)
        return false;
    WideComplex corr = wide_div(wide_of({real_one, real_zero}), d);
    Complex c = wide_value(corr, working_exponent - 1);
    if (complex_ilogb(c) < complex_ilogb(z[i]) + stall_exponent)
        return false;
    Real bound = real_pow2(working_exponent);
    z[i] = {clamp(z[i].re - c.re, bound), clamp(z[i].im - c.im, bound)};
    if (cp.in_double)
        set_double_point(cp, z, i);
    return true;
}

} // namespace

void aberth_iterate(Work w, Complex* z, Evaluation* ev, int32_t rounds, bool* moving)
{
    auto n = static_cast<size_t>(w.m);
    auto* fresh = static_cast<bool*>(storage_obtain(n, sizeof(bool)));
    Coupling cp = {w.fast, static_cast<double*>(storage_obtain(n, sizeof(double))),
                   static_cast<double*>(storage_obtain(n, sizeof(double)))};
    int32_t left = 0;
    for (int32_t i = 0; i < w.m; i++) {
        fresh[i] = false;
        left += moving[i] ? 1 : 0;
        if (cp.in_double)
            set_double_point(cp, z, i);
    }
    for (int32_t round = 0; round < rounds && left > 0; round++) {
        // Gauss-Seidel: each new point is used at once by the others.
        for (int32_t i = 0; i < w.m; i++) {
            if (!moving[i])
                continue;
            moving[i] = aberth_step(w, z, i, ev[i], cp);
            fresh[i] = !moving[i];
            left -= moving[i] ? 0 : 1;
        }
    }
    // The others: their evaluations at the points they reached.
    for (int32_t i = 0; i < w.m; i++) {
        if (!fresh[i])
            ev[i] = eval_bounded(w, z[i]);
    }
    free(cp.im);
    free(cp.re);
    free(fresh);
}
