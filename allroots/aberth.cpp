#include <cstdint>
#include <cstdlib>

#include "allroots/allroots_internal.hpp"
#include "allroots/scale.hpp"
#include "platform/storage.hpp"

namespace {

// Enough for the slowest convergence seen, a root of order 40 and clusters;
// every root that converges stops on its own long before.
constexpr int32_t max_sweeps = 200;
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

// One Aberth step on z[i]: false once z[i] stops.
bool aberth_step(Work w, Complex* z, int32_t i)
{
    Evaluation ev = eval_bounded(w, z[i]);
    if (complex_norm1(ev.p) <= ev.p_err)
        return false;
    // p'/p - sum 1/(z_i - z_j); its reciprocal is the correction.
    WideComplex g = wide_div(wide_of(ev.dp), wide_of(ev.p));
    g.e -= ev.shift;
    WideComplex d = wide_sub(g, wide_of(coupling(z, w.m, i)));
    if (d.m.re == real_zero && d.m.im == real_zero)
        return false;
    WideComplex corr = wide_div(wide_of({real_one, real_zero}), d);
    Complex c = wide_value(corr, working_exponent - 1);
    Real bound = real_pow2(working_exponent);
    Complex next = {clamp(z[i].re - c.re, bound), clamp(z[i].im - c.im, bound)};
    bool moving = complex_ilogb(c) >= complex_ilogb(z[i]) + stall_exponent;
    z[i] = next;
    return moving;
}

} // namespace

void aberth_iterate(Work w, Complex* z)
{
    auto* active = static_cast<bool*>(storage_obtain(static_cast<size_t>(w.m), sizeof(bool)));
    for (int32_t i = 0; i < w.m; i++)
        active[i] = true;
    int32_t left = w.m;
    for (int32_t sweep = 0; sweep < max_sweeps && left > 0; sweep++) {
        // Gauss-Seidel: each new point is used at once by the others.
        for (int32_t i = 0; i < w.m; i++) {
            if (active[i] && !aberth_step(w, z, i)) {
                active[i] = false;
                left--;
            }
        }
    }
    free(active);
}
