#include <cstdint>

#include "allroots/allroots_internal.hpp"
#include "allroots/scale.hpp"

namespace {

// x^n from above, n >= 0.
WideReal power_above(WideReal x, int32_t n)
{
    WideReal result = wide_of_real(real_one);
    for (; n > 0; n /= 2) {
        if (n % 2 != 0)
            result = wide_real_mul(result, x);
        x = wide_real_mul(x, x);
        result.m = raised(result.m);
        x.m = raised(x.m);
    }
    return result;
}

// The Newton step from z and the disk it gives (ok false where p' has no
// bound away from 0 or the step is not small beside z).
struct Polish {
    bool ok;
    Complex star;
    WideReal radius;
    WideReal level;
};

// The isolated root of the disk (z, rho), polished on the original
// polynomial: Newton's step from z, z* = z - p/p', in 80 bits. From
// 0 = p(root) = p(z) + p'(z)(root - z) + E, |E| <= rho^2/2 max |p''| on the
// disk, the root lies within
//   e_p/|p'| + |p/p'| e_p'/|p'| + rho^2/2 max|p''| / |p'|
// of z* as computed exactly, and max|p''| <= m (m - 1) sum |c_k| R^(m-2)
// with R = max(1, |z| + rho); the step's roundings add 2^-58 of it, and
// z - step's 2^-63 of z* (each part rounded to nearest errs by 2^-64 of
// it). The level is what an evaluation at z* itself would give: e_p/|p'|
// and z*'s last bits.
Polish newton_polish(Work w, Complex z, const Evaluation& ev, Real rho)
{
    Polish none = {false, z, {real_zero, 0}, {real_zero, 0}};
    Real dp = complex_abs_lower(ev.dp) - ev.dp_err;
    if (!(dp > real_zero) || (ev.p.re == real_zero && ev.p.im == real_zero))
        return none;
    WideReal slope = wide_scaled(lowered(dp), ev.scale - ev.shift);
    WideComplex step = wide_div(wide_of(ev.p), wide_of(ev.dp));
    step.e += ev.shift;
    if (step.e > complex_ilogb(z) - 8)
        return none;
    Complex d = wide_value(step, working_exponent);
    Complex star = complex_sub(z, d);
    Real step_size = complex_abs_upper(d);
    WideReal own = wide_real_div(wide_scaled(ev.p_err, ev.scale), slope);
    WideReal slope_error = wide_real_div(
        wide_real_mul(wide_of_real(step_size), wide_scaled(ev.dp_err, ev.scale - ev.shift)), slope);
    Real reach = raised(complex_abs_upper(z) + rho);
    WideReal big_r = wide_of_real(reach > real_one ? reach : real_one);
    WideReal count =
        wide_real_mul(wide_of_real(real_from_int(w.m)), wide_of_real(real_from_int(w.m - 1)));
    WideReal second =
        wide_real_mul(count, wide_real_mul(wide_of_real(w.sum_abs), power_above(big_r, w.m - 2)));
    WideReal taylor = wide_real_div(
        wide_real_mul(wide_real_mul(wide_of_real(rho), wide_of_real(rho)), second), slope);
    taylor.e -= 1;
    taylor.m = raised(taylor.m);
    Real star_size = complex_abs_upper(star);
    WideReal rounding = wide_raised_sum(wide_scaled(step_size, -58), wide_scaled(star_size, -63));
    WideReal total =
        wide_raised_sum(wide_raised_sum(own, slope_error), wide_raised_sum(taylor, rounding));
    return {true, star, total, wide_raised_sum(own, wide_scaled(star_size, -63))};
}

} // namespace

bool polish_suffices(Work w, Complex z, const Evaluation& ev)
{
    if (ev.dp.re == real_zero && ev.dp.im == real_zero)
        return false;
    WideComplex step = wide_div(wide_of(ev.p), wide_of(ev.dp));
    step.e += ev.shift;
    Real rho = complex_abs_upper(wide_value(step, working_exponent)) * real_from_int(2);
    Polish p = newton_polish(w, z, ev, rho);
    if (!p.ok)
        return false;
    WideReal limit = p.level;
    limit.e += 1;
    return !(radius_value(limit) < radius_value(p.radius));
}

RootDisk polished(Work w, Complex z, const Evaluation& ev, Real rho, Complex& next, bool& again)
{
    Polish p = newton_polish(w, z, ev, rho);
    Real radius = radius_value(p.radius);
    if (!p.ok || !(radius < rho))
        return {z, rho, 1};
    // Still far from what an evaluation at z* would give: another round.
    WideReal limit = p.level;
    limit.e += 3;
    if (radius_value(limit) < radius) {
        next = p.star;
        again = true;
    }
    return {p.star, radius, 1};
}
