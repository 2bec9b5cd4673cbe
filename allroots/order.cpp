#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "allroots/allroots_internal.hpp"
#include "allroots/scale.hpp"
#include "platform/storage.hpp"

// The fixed order: by modulus, then by argument in (-pi, pi]. Moduli that
// the disks cannot tell apart (a step between neighbours within their radii)
// are one modulus, ordered by argument: the roots of z^n - 1 come round the
// circle, not in the order of their last bits.

namespace {

struct Place {
    bool unbounded; // the disks {0, infinity, k}, last
    int32_t e;      // |center|^2 = q 2^e, q in [1, 2): a fixed function of
    Real q;         // the center, whatever it is compared with
    Real modulus;   // |center| from above
    int half;       // the argument in (-pi, 0), 0, (0, pi) or pi
    Complex s;      // the center scaled by its larger part's exponent
    int32_t index;
};

Place place_of(const RootDisk& d, int32_t index)
{
    Place p = {!(d.radius < real_pow2(working_exponent)),
               exponent_of_zero,
               real_zero,
               complex_abs_upper(d.center),
               1,
               d.center,
               index};
    int32_t t = complex_ilogb(d.center);
    if (t != exponent_of_zero) {
        p.s = complex_ldexp(d.center, -t);
        WideReal q = wide_of_real(complex_abs_squared(p.s));
        p.e = q.e + 2 * t;
        p.q = q.m;
    }
    // A disk that reaches the real axis counts as on it: a real root's
    // place does not turn on the sign of the noise in its imaginary part.
    bool real_axis = !(real_fabs(d.center.im) > d.radius);
    if (real_axis)
        p.half = d.center.re < real_zero ? 3 : 1;
    else
        p.half = d.center.im < real_zero ? 0 : 2;
    return p;
}

bool by_modulus(const Place& a, const Place& b)
{
    if (a.unbounded != b.unbounded)
        return b.unbounded;
    if (a.e != b.e)
        return a.e < b.e;
    if (a.q != b.q)
        return a.q < b.q;
    return a.index < b.index;
}

bool by_argument(const Place& a, const Place& b)
{
    if (a.half != b.half)
        return a.half < b.half;
    if (a.half % 2 != 0)
        return by_modulus(a, b);
    // Counter-clockwise from a to b within the half-plane.
    Real cross = a.s.re * b.s.im - a.s.im * b.s.re;
    if (cross != real_zero)
        return cross > real_zero;
    return by_modulus(a, b);
}

// Whether b's modulus is a's, as far as their disks tell.
bool same_modulus(const Place& a, const Place& b, const RootDisk* disks)
{
    if (a.unbounded || b.unbounded)
        return false;
    Real step = b.modulus - a.modulus;
    Real reach = disks[a.index].radius + disks[b.index].radius + b.modulus * real_pow2(-60);
    return step <= reach;
}

} // namespace

void order_disks(RootList& list)
{
    if (list.count < 2)
        return;
    auto n = static_cast<size_t>(list.count);
    auto* places = static_cast<Place*>(storage_obtain(n, sizeof(Place)));
    auto* sorted = static_cast<RootDisk*>(storage_obtain(n, sizeof(RootDisk)));
    for (int32_t i = 0; i < list.count; i++)
        places[i] = place_of(list.disks[i], i);
    std::sort(places, places + list.count, by_modulus);
    for (int32_t i = 0; i < list.count;) {
        int32_t j = i + 1;
        while (j < list.count && same_modulus(places[j - 1], places[j], list.disks))
            j++;
        std::sort(places + i, places + j, by_argument);
        i = j;
    }
    for (int32_t i = 0; i < list.count; i++)
        sorted[i] = list.disks[places[i].index];
    for (int32_t i = 0; i < list.count; i++)
        list.disks[i] = sorted[i];
    free(sorted);
    free(places);
}
