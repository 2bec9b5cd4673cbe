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
              false, real_zero};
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
    // Each |c_k| <= |re| + |im|; the sum's m roundings are far below 2^-50.
    Real sum = real_zero;
    for (int32_t k = 0; k <= m; k++)
        sum = sum + complex_norm1(w.c[k]);
    w.sum_abs = sum * (real_one + real_pow2(-50));
    return w;
}

// Sweeps of the 80-bit iteration from the starting points, where the
// double iteration cannot run: enough for the slowest convergence seen (a
// root of order 40, clusters). After the double iteration, one evaluation
// a root and a Newton step are enough but where the double stopped short:
// a few more rounds of the 80-bit iteration, then of polishing.
constexpr int32_t rounds_alone = 200;
constexpr int32_t rounds_after_double = 20;
constexpr int32_t polish_rounds = 3;

void solve_nonzero(Work w, RootList& out)
{
    auto n = static_cast<size_t>(w.m);
    auto* z = static_cast<Complex*>(storage_obtain(n, sizeof(Complex)));
    auto* ev = static_cast<Evaluation*>(storage_obtain(n, sizeof(Evaluation)));
    auto* next = static_cast<Complex*>(storage_obtain(n, sizeof(Complex)));
    auto* moving = static_cast<bool*>(storage_obtain(n, sizeof(bool)));
    start_points(w, z);
    for (int32_t i = 0; i < w.m; i++)
        moving[i] = true;
    if (w.fast)
        double_iterate(w, z, moving);
    // Each root the double brought to its rounding level goes on in 80 bits
    // unless a Newton step from there is enough.
    for (int32_t i = 0; i < w.m; i++)
        moving[i] = true;
    aberth_iterate(w, z, ev, w.fast ? rounds_after_double : rounds_alone, moving);
    int32_t first = out.count;
    for (int32_t round = 0;; round++) {
        for (int32_t i = 0; i < w.m; i++)
            next[i] = z[i];
        out.count = first;
        if (!disks_of(w, z, ev, out, next) || round == polish_rounds)
            break;
        for (int32_t i = 0; i < w.m; i++) {
            if (next[i].re != z[i].re || next[i].im != z[i].im) {
                z[i] = next[i];
                ev[i] = eval_bounded(w, z[i]);
            }
        }
    }
    free(moving);
    free(next);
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
