#include <cstdint>
#include <cstdlib>

#include "allroots/allroots_internal.hpp"
#include "allroots/scale.hpp"
#include "platform/storage.hpp"

// The inclusion radii, the clusters and the disks reported.
//
// Gerschgorin-type radii: with W_i = p(z_i) / (c_m prod_{j != i} (z_i - z_j)),
// the disks |z - z_i| <= m |W_i| hold every root, and a union of k of them
// apart from the others holds exactly k. Each isolated root's disk is then
// tightened from 1/(z_i - root_i) = p'/p(z_i) - sum over the other roots of
// 1/(z_i - root): its modulus is at least |p'/p| less the sum's bound.

namespace {

// A radius from 2^huge_exponent on is taken as unbounded: the disk may hold
// roots beyond the type's range.
constexpr int32_t huge_exponent = working_exponent - 4;

// Every bound below is raised by 2^-50: far more than the few roundings of
// 2^-64 that each of its steps makes; and by the smallest subnormal, which
// changes nothing but among the subnormals, where the roundings are coarse.
Real raised(Real x)
{
    return x * (real_one + real_pow2(-50)) + real_pow2(-16445);
}

Real lowered(Real x)
{
    return x * (real_one - real_pow2(-50)) - real_pow2(-16445);
}

Real infinity()
{
    return real_bits(real_integer_bit, real_exponent_bits);
}

// prod_{j != i} |z_i - z_j| from below, or zero if two points coincide.
WideReal distance_product(const Complex* z, int32_t m, int32_t i)
{
    Real acc = real_one;
    int32_t e = 0;
    for (int32_t j = 0; j < m; j++) {
        if (j == i)
            continue;
        Complex d = complex_sub(z[i], z[j]);
        int32_t t = complex_ilogb(d);
        if (t == exponent_of_zero)
            return {real_zero, 0};
        acc = acc * complex_abs_squared(complex_ldexp(d, -t));
        e += 2 * t;
        // Each factor is below 8: renormalized before 2^48.
        if ((j & 15) == 15) {
            WideReal n = wide_of_real(acc);
            acc = n.m;
            e += n.e;
        }
    }
    WideReal n = wide_of_real(acc);
    if ((n.e + e) % 2 != 0) {
        n.m = n.m * real_from_int(2);
        n.e -= 1;
    }
    // The product's roundings: at most 8 of 2^-64 a factor, m factors.
    Real root = real_sqrt(n.m) * (real_one - real_pow2(-40));
    return {root, (n.e + e) / 2};
}

// m |W_i| from above, as a value and its exponent.
WideReal gerschgorin_radius(Work w, const Complex* z, int32_t i, const Evaluation& ev)
{
    WideReal prod = distance_product(z, w.m, i);
    WideReal p = wide_of_real(raised(complex_abs_upper(ev.p) + ev.p_err));
    p.e += ev.scale;
    WideReal lead = wide_of_real(complex_abs_lower(w.c[w.m]));
    if (prod.m == real_zero || lead.m == real_zero)
        return {real_one, huge_exponent};
    WideReal r = wide_real_div(wide_real_mul(p, wide_of_real(real_from_int(w.m))),
                               wide_real_mul(lead, prod));
    r.m = raised(r.m);
    return r;
}

// A radius as a Real, never below the value: among the subnormals, whose
// rounding is coarse, the smallest one is added.
Real radius_value(WideReal r)
{
    if (r.e >= huge_exponent)
        return real_pow2(huge_exponent);
    Real v = wide_real_value(r, huge_exponent);
    return r.m != real_zero && r.e < -16382 ? v + real_pow2(-16445) : v;
}

// Whether the disks (a, ra) and (b, rb) may meet.
bool may_meet(Complex a, Real ra, Complex b, Real rb)
{
    Real huge = real_pow2(huge_exponent);
    if (ra >= huge || rb >= huge)
        return true;
    Complex d = complex_sub(a, b);
    Real reach = raised(ra + rb);
    Real larger = real_fabs(d.re) > real_fabs(d.im) ? real_fabs(d.re) : real_fabs(d.im);
    if (lowered(larger) > reach)
        return false;
    return !(complex_abs_lower(d) > reach);
}

int32_t find(int32_t* parent, int32_t i)
{
    while (parent[i] != i) {
        parent[i] = parent[parent[i]];
        i = parent[i];
    }
    return i;
}

// |p'/p(z)| from below: 0 where the derivative's bound reaches its value.
WideReal newton_lower(const Evaluation& ev)
{
    Real dp = complex_abs_lower(ev.dp) - ev.dp_err;
    if (!(dp > real_zero))
        return {real_zero, 0};
    WideReal q = wide_real_div(wide_of_real(lowered(dp)),
                               wide_of_real(raised(complex_abs_upper(ev.p) + ev.p_err)));
    q.e -= ev.shift;
    q.m = lowered(q.m);
    return q;
}

struct Groups {
    int32_t* root; // each point's group
    int32_t* size; // each group's number of points
    Real* nearest; // per group, scratch: the smallest |z_i - z_j| - r_j
};

// The isolated z_i's tightened radius, or r_i where the bound gives none.
Real tightened(const Complex* z, const Real* r, int32_t m, int32_t i, WideReal newton, Groups g)
{
    if (newton.m == real_zero)
        return r[i];
    Real big = real_pow2(working_exponent + 4);
    // Below this a gap's reciprocal, m times over, could overflow.
    Real least = real_pow2(-16000);
    for (int32_t j = 0; j < m; j++)
        g.nearest[j] = big;
    for (int32_t j = 0; j < m; j++) {
        if (j == i)
            continue;
        Real gap = lowered(complex_abs_lower(complex_sub(z[i], z[j])) - raised(r[j]));
        if (!(gap > least))
            return r[i];
        int32_t k = g.root[j];
        if (gap < g.nearest[k])
            g.nearest[k] = gap;
    }
    // Each other group's roots are no nearer than its nearest disk.
    Real sum = real_zero;
    for (int32_t k = 0; k < m; k++) {
        if (g.nearest[k] < big && k != g.root[i])
            sum = sum + raised(real_from_int(g.size[k]) / g.nearest[k]);
    }
    sum = raised(raised(sum));
    WideReal rest = wide_of_real(sum);
    // newton - sum from below, when positive.
    int32_t e = newton.e > rest.e ? newton.e : rest.e;
    Real diff = real_ldexp(newton.m, newton.e - e) - real_ldexp(rest.m, rest.e - e);
    if (!(diff > real_zero))
        return r[i];
    WideReal rho = wide_real_div(wide_of_real(real_one), wide_of_real(lowered(diff)));
    rho.e -= e;
    rho.m = raised(rho.m);
    Real t = radius_value(rho);
    return t < r[i] ? t : r[i];
}

RootDisk cluster_disk(const Complex* z, const Real* r, int32_t m, int32_t group, const Groups& g)
{
    int32_t k = g.size[group];
    Real huge = real_pow2(huge_exponent);
    Complex sum = {real_zero, real_zero};
    for (int32_t j = 0; j < m; j++) {
        if (g.root[j] != group)
            continue;
        if (r[j] >= huge)
            return {{real_zero, real_zero}, infinity(), k};
        sum = complex_add(sum, z[j]);
    }
    Complex center = {sum.re / real_from_int(k), sum.im / real_from_int(k)};
    Real radius = real_zero;
    for (int32_t j = 0; j < m; j++) {
        if (g.root[j] != group)
            continue;
        Real reach = complex_abs_upper(complex_sub(center, z[j])) + r[j];
        if (reach > radius)
            radius = reach;
    }
    return {center, raised(radius), k};
}

} // namespace

void disks_of(Work w, const Complex* z, RootList& out)
{
    int32_t m = w.m;
    auto count = static_cast<size_t>(m);
    auto* ev = static_cast<Evaluation*>(storage_obtain(count, sizeof(Evaluation)));
    auto* r = static_cast<Real*>(storage_obtain(count, sizeof(Real)));
    auto* parent = static_cast<int32_t*>(storage_obtain(count, sizeof(int32_t)));
    Groups g = {static_cast<int32_t*>(storage_obtain(count, sizeof(int32_t))),
                static_cast<int32_t*>(storage_obtain(count, sizeof(int32_t))),
                static_cast<Real*>(storage_obtain(count, sizeof(Real)))};

    for (int32_t i = 0; i < m; i++) {
        ev[i] = eval_bounded(w, z[i]);
        r[i] = radius_value(gerschgorin_radius(w, z, i, ev[i]));
        parent[i] = i;
    }
    for (int32_t i = 0; i < m; i++) {
        for (int32_t j = i + 1; j < m; j++) {
            if (may_meet(z[i], r[i], z[j], r[j]))
                parent[find(parent, i)] = find(parent, j);
        }
    }
    for (int32_t i = 0; i < m; i++)
        g.size[i] = 0;
    for (int32_t i = 0; i < m; i++) {
        g.root[i] = find(parent, i);
        g.size[g.root[i]]++;
    }
    Real huge = real_pow2(huge_exponent);
    for (int32_t i = 0; i < m; i++) {
        int32_t k = g.root[i];
        if (g.size[k] == 1) {
            if (r[i] >= huge)
                out.disks[out.count++] = {{real_zero, real_zero}, infinity(), 1};
            else
                out.disks[out.count++] = {z[i], tightened(z, r, m, i, newton_lower(ev[i]), g), 1};
        } else if (k == i) {
            out.disks[out.count++] = cluster_disk(z, r, m, k, g);
        }
    }
    free(g.nearest);
    free(g.size);
    free(g.root);
    free(parent);
    free(r);
    free(ev);
}
