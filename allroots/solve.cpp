#include <cstdint>
#include <cstdlib>

#include "allroots/allroots.hpp"
#include "allroots/allroots_internal.hpp"
#include "allroots/scale.hpp"
#include "platform/storage.hpp"

namespace {

bool is_zero(Complex a)
{
    return a.re == real_zero && a.im == real_zero;
}

// The spread of the scaled coefficients' exponents: the smallest is kept at
// 2^-least_exponent at most, and the largest below 2^most_exponent, where
// the evaluation's partial sums stay finite.
constexpr int32_t least_exponent = 16400;
constexpr int32_t most_exponent = 16300;

// p's coefficients low..top, scaled by a power of two: the largest part's
// exponent made 0 where that keeps every part above the subnormals, else as
// low as the largest allows. Only coefficients 2^32700 apart lose parts to
// underflow, which the evaluation's bound allows for.
Work scaled_work(Polynomial p, int32_t low, int32_t top)
{
    int32_t m = top - low;
    Work w = {m, static_cast<Complex*>(storage_obtain(static_cast<size_t>(m) + 1, sizeof(Complex))),
              false};
    int32_t most = exponent_of_zero;
    int32_t least = -exponent_of_zero;
    for (int32_t k = low; k <= top; k++) {
        int32_t t = complex_ilogb(p.coef[k]);
        if (t == exponent_of_zero)
            continue;
        most = t > most ? t : most;
        least = t < least ? t : least;
    }
    int32_t shift = most;
    if (least - shift < -least_exponent)
        shift = least + least_exponent;
    if (most - shift > most_exponent)
        shift = most - most_exponent;
    for (int32_t k = 0; k <= m; k++)
        w.c[k] = complex_ldexp(p.coef[low + k], -shift);
    w.fast = fits_double(w);
    return w;
}

// Sweeps of the 80-bit iteration: from the starting points, enough for
// the slowest convergence seen (a root of order 40, clusters); after the
// double iteration, a step or two finishes each root, more where the
// double stopped short of a cluster.
constexpr int32_t rounds_alone = 200;
constexpr int32_t rounds_after_double = 20;

void solve_nonzero(Work w, RootList& out)
{
    auto n = static_cast<size_t>(w.m);
    auto* z = static_cast<Complex*>(storage_obtain(n, sizeof(Complex)));
    auto* ev = static_cast<Evaluation*>(storage_obtain(n, sizeof(Evaluation)));
    start_points(w, z);
    if (w.fast)
        double_iterate(w, z);
    aberth_iterate(w, z, ev, w.fast ? rounds_after_double : rounds_alone, w.fast);
    disks_of(w, z, ev, out);
    free(ev);
    free(z);
}

} // namespace

bool allroots_solve(Polynomial p, RootList& out)
{
    out = {0, nullptr};
    int32_t top = p.degree;
    while (top >= 0 && is_zero(p.coef[top]))
        top--;
    if (top < 0)
        return false;
    int32_t low = 0;
    while (is_zero(p.coef[low]))
        low++;
    // At most one disk a root, and the zero roots' one.
    out.disks = static_cast<RootDisk*>(
        storage_obtain(static_cast<size_t>(top - low) + 1, sizeof(RootDisk)));
    if (low > 0)
        out.disks[out.count++] = {{real_zero, real_zero}, real_zero, low};
    if (top > low) {
        Work w = scaled_work(p, low, top);
        solve_nonzero(w, out);
        free(w.c);
    }
    order_disks(out);
    return true;
}

void allroots_free(RootList& list)
{
    free(list.disks);
    list = {0, nullptr};
}
