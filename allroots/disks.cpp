#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>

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

// The distances are formed in double where every point lies within
// 2^+-double_points_range, and the difference of two is at least
// close_pair of their size.
constexpr int32_t double_points_range = 60;
constexpr double close_pair = 0x1p-40;

double norm1_d(double re, double im)
{
    return (re < 0 ? -re : re) + (im < 0 ? -im : im);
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

// prod_{j != i} |z_i - z_j| from below by doubles, for points within
// 2^+-60 of 1 (zd: their leading doubles; ld: the rest, exact): each
// difference is formed from both parts; where it is far below the points
// (a cluster) the 80-bit type forms it. Every factor is below 2^124 and, but
// for those, above 2^-160: the product is renormalized every 4 factors.
WideReal distance_product_double(const Complex* z, const double* hr, const double* hi,
                                 const double* lr, const double* li, int32_t m, int32_t i)
{
    double acc = 1;
    int32_t e = 0;
    int32_t count = 0;
    double size_i = norm1_d(hr[i], hi[i]);
    for (int32_t j = 0; j < m; j++) {
        if (j == i)
            continue;
        double dr = (hr[i] - hr[j]) + (lr[i] - lr[j]);
        double di = (hi[i] - hi[j]) + (li[i] - li[j]);
        double q;
        if (norm1_d(dr, di) >= close_pair * (size_i + norm1_d(hr[j], hi[j]))) {
            // Each part within 2^-51 of its value: the square within 2^-49.
            q = (dr * dr + di * di) * (1 - 0x1p-48);
        } else {
            Real a = complex_abs_lower(complex_sub(z[i], z[j]));
            if (a == real_zero)
                return {real_zero, 0};
            q = real_to_double(a * a) * (1 - 0x1p-50);
        }
        acc = acc * q;
        if (++count == 4) {
            int32_t t = real_ilogb(real_of_double(acc));
            acc = acc * real_to_double(real_pow2(-t));
            e += t;
            count = 0;
        }
    }
    WideReal n = wide_of_real(real_of_double(acc));
    n.e += e;
    if (n.e % 2 != 0) {
        n.m = n.m * real_from_int(2);
        n.e -= 1;
    }
    // The product's own roundings, one of 2^-53 a factor, m of them.
    Real root = real_sqrt(n.m) * (real_one - real_pow2(-30));
    return {root, n.e / 2};
}

// The Gerschgorin-type radius m |W_i| from above, from the distance product.
WideReal gerschgorin_radius(Work w, WideReal prod, const Evaluation& ev)
{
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

// |z_i - z_j| - r_j from below.
Real gap_below(const Complex* z, const Real* r, int32_t i, int32_t j)
{
    return lowered(complex_abs_lower(complex_sub(z[i], z[j])) - raised(r[j]));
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

// The points by their real parts (then their index): a fixed order, in which
// a point's disk can meet only those of its neighbours up to a real part
// farther than the two radii.
struct Sorted {
    int32_t* order; // the points in that order
    int32_t* place; // each point's place in it
};

Sorted sorted_by_real_part(const Complex* z, int32_t m)
{
    auto n = static_cast<size_t>(m);
    Sorted s = {static_cast<int32_t*>(storage_obtain(n, sizeof(int32_t))),
                static_cast<int32_t*>(storage_obtain(n, sizeof(int32_t)))};
    for (int32_t i = 0; i < m; i++)
        s.order[i] = i;
    std::sort(s.order, s.order + m, [z](int32_t a, int32_t b) {
        if (z[a].re != z[b].re)
            return z[a].re < z[b].re;
        return a < b;
    });
    for (int32_t k = 0; k < m; k++)
        s.place[s.order[k]] = k;
    return s;
}

Real largest_of(const Real* r, int32_t m)
{
    Real big = real_zero;
    for (int32_t i = 0; i < m; i++)
        big = r[i] > big ? r[i] : big;
    return big;
}

// Joins in parent every two points whose disks may meet; true if any do.
bool join_meeting(const Complex* z, const Real* r, int32_t m, Sorted s, int32_t* parent)
{
    Real reach = largest_of(r, m);
    bool any = false;
    for (int32_t a = 0; a < m; a++) {
        int32_t i = s.order[a];
        for (int32_t b = a + 1; b < m; b++) {
            int32_t j = s.order[b];
            if (lowered(z[j].re - z[i].re) > raised(r[i] + reach))
                break;
            if (may_meet(z[i], r[i], z[j], r[j])) {
                parent[find(parent, i)] = find(parent, j);
                any = true;
            }
        }
    }
    return any;
}

// min over j != i of |z_i - z_j| - r_j, from below: the sorted neighbours
// are taken outwards until their real parts alone put them farther.
Real nearest_gap(const Complex* z, const Real* r, int32_t m, Sorted s, Real reach, int32_t i)
{
    Real best = real_pow2(working_exponent + 4);
    int32_t at = s.place[i];
    for (int32_t step : {-1, 1}) {
        for (int32_t b = at + step; b >= 0 && b < m; b += step) {
            int32_t j = s.order[b];
            Real apart = lowered(real_fabs(z[j].re - z[i].re) - raised(reach));
            if (apart > best)
                break;
            Real gap = gap_below(z, r, i, j);
            best = gap < best ? gap : best;
        }
    }
    return best;
}

// The isolated z_i's tightened radius, or r_i where the bound gives none:
// the m - 1 other roots lie each in another disk, no nearer than `gap`, so
// 1/|z_i - root_i| >= |p'/p| - (m - 1)/gap.
Real tightened(Real ri, WideReal newton, Real gap, int32_t m)
{
    // Below this a gap's reciprocal, m times over, could overflow.
    if (newton.m == real_zero || !(gap > real_pow2(-16000)))
        return ri;
    WideReal rest = wide_of_real(raised(raised(real_from_int(m - 1) / gap)));
    int32_t e = newton.e > rest.e ? newton.e : rest.e;
    Real diff = real_ldexp(newton.m, newton.e - e) - real_ldexp(rest.m, rest.e - e);
    if (!(diff > real_zero))
        return ri;
    WideReal rho = wide_real_div(wide_of_real(real_one), wide_of_real(lowered(diff)));
    rho.e -= e;
    rho.m = raised(rho.m);
    Real t = radius_value(rho);
    return t < ri ? t : ri;
}

// The disk that holds a cluster's disks: around their mean.
RootDisk cluster_disk(const Complex* z, const Real* r, const int32_t* members, int32_t k)
{
    Real huge = real_pow2(huge_exponent);
    Complex sum = {real_zero, real_zero};
    for (int32_t a = 0; a < k; a++) {
        if (r[members[a]] >= huge)
            return {{real_zero, real_zero}, infinity(), k};
        sum = complex_add(sum, z[members[a]]);
    }
    Complex center = {sum.re / real_from_int(k), sum.im / real_from_int(k)};
    Real radius = real_zero;
    for (int32_t a = 0; a < k; a++) {
        Real reach = complex_abs_upper(complex_sub(center, z[members[a]])) + r[members[a]];
        radius = reach > radius ? reach : radius;
    }
    return {center, raised(radius), k};
}

// A part of the center within the radius of zero made zero, the radius
// widened by it: the new disk holds the old, and a real root of a real
// polynomial comes out real, whatever the noise in its imaginary part.
RootDisk snapped(RootDisk d)
{
    if (!(d.radius < real_pow2(huge_exponent)))
        return d;
    Real grow = real_zero;
    if (!(real_fabs(d.center.im) > d.radius)) {
        grow = grow + real_fabs(d.center.im);
        d.center.im = real_zero;
    }
    if (!(real_fabs(d.center.re) > d.radius)) {
        grow = grow + real_fabs(d.center.re);
        d.center.re = real_zero;
    }
    if (grow > real_zero)
        d.radius = raised(d.radius + grow);
    return d;
}

// Whether the points lie where the doubles can form their distances.
bool points_fit_double(Work w, const Complex* z)
{
    if (!w.fast)
        return false;
    for (int32_t i = 0; i < w.m; i++) {
        int32_t t = complex_ilogb(z[i]);
        if (t < -double_points_range || t >= double_points_range)
            return false;
    }
    return true;
}

// The Gerschgorin-type radii of all the points.
void gerschgorin_radii(Work w, const Complex* z, const Evaluation* ev, Real* r)
{
    int32_t m = w.m;
    if (!points_fit_double(w, z)) {
        for (int32_t i = 0; i < m; i++)
            r[i] = radius_value(gerschgorin_radius(w, distance_product(z, m, i), ev[i]));
        return;
    }
    auto n = static_cast<size_t>(m);
    double* parts[4];
    for (double*& p : parts)
        p = static_cast<double*>(storage_obtain(n, sizeof(double)));
    for (int32_t i = 0; i < m; i++) {
        parts[0][i] = real_to_double(z[i].re);
        parts[1][i] = real_to_double(z[i].im);
        parts[2][i] = real_to_double(z[i].re - real_of_double(parts[0][i]));
        parts[3][i] = real_to_double(z[i].im - real_of_double(parts[1][i]));
    }
    for (int32_t i = 0; i < m; i++) {
        WideReal prod = distance_product_double(z, parts[0], parts[1], parts[2], parts[3], m, i);
        r[i] = radius_value(gerschgorin_radius(w, prod, ev[i]));
    }
    for (double* p : parts)
        free(p);
}

} // namespace

bool disks_of(Work w, const Complex* z, const Evaluation* ev, RootList& out, Complex* next)
{
    bool again = false;
    int32_t m = w.m;
    auto n = static_cast<size_t>(m);
    auto* r = static_cast<Real*>(storage_obtain(n, sizeof(Real)));
    auto* parent = static_cast<int32_t*>(storage_obtain(n, sizeof(int32_t)));
    auto* members = static_cast<int32_t*>(storage_obtain(n, sizeof(int32_t)));
    auto* newton = static_cast<WideReal*>(storage_obtain(n, sizeof(WideReal)));
    Sorted s = sorted_by_real_part(z, m);

    // Newton's disks, of radius m |p/p'|, each hold a root: where they are
    // all apart, each holds exactly one. Otherwise the Gerschgorin-type
    // disks tell how many each group holds.
    Real huge = real_pow2(huge_exponent);
    bool all_bounded = true;
    for (int32_t i = 0; i < m; i++) {
        newton[i] = newton_lower(ev[i]);
        r[i] = newton[i].m == real_zero
                   ? huge
                   : radius_value(wide_real_div(wide_of_real(real_from_int(m)), newton[i]));
        all_bounded = all_bounded && r[i] < huge;
        parent[i] = i;
    }
    if (!all_bounded || join_meeting(z, r, m, s, parent)) {
        gerschgorin_radii(w, z, ev, r);
        for (int32_t i = 0; i < m; i++)
            parent[i] = i;
        join_meeting(z, r, m, s, parent);
    }

    // The groups' members, listed group by group (a counting sort on the
    // groups' roots); each group's disk is an isolated root's, tightened, or
    // a cluster's.
    auto* start = static_cast<int32_t*>(storage_obtain(n + 1, sizeof(int32_t)));
    for (int32_t i = 0; i <= m; i++)
        start[i] = 0;
    for (int32_t i = 0; i < m; i++) {
        parent[i] = find(parent, i);
        start[parent[i] + 1]++;
    }
    for (int32_t i = 0; i < m; i++)
        start[i + 1] += start[i];
    for (int32_t i = 0; i < m; i++)
        members[start[parent[i]]++] = i;
    Real reach = largest_of(r, m);
    int32_t from = 0;
    for (int32_t g = 0; g < m; g++) {
        // start[g] is now the end of group g's members.
        int32_t k = start[g] - from;
        const int32_t* group = members + from;
        from = start[g];
        if (k == 0)
            continue;
        int32_t i = group[0];
        if (k > 1)
            out.disks[out.count++] = snapped(cluster_disk(z, r, group, k));
        else if (r[i] >= huge)
            out.disks[out.count++] = {{real_zero, real_zero}, infinity(), 1};
        else
            out.disks[out.count++] = snapped(polished(
                w, z[i], ev[i], tightened(r[i], newton[i], nearest_gap(z, r, m, s, reach, i), m),
                next[i], again));
    }
    free(start);
    free(s.place);
    free(s.order);
    free(newton);
    free(members);
    free(parent);
    free(r);
    return again;
}
