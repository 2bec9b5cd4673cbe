#include "complex/complex.hpp"
#include "complex/round.hpp"

#include <cmath>

namespace {

// Below this |im| a nearly real argument is treated as real.
constexpr long double snap_threshold = 1e-10L;

// |round(v)| / 2, rounded to double, then its root: the half-sum step of the
// general branch.
long double half_root(long double v)
{
    long double h = fabsl(round_to_double(v)) / 2.0L;
    return sqrt_of_double(round_to_double(h));
}

} // namespace

Complex complex_sqrt(Complex z)
{
    long double x = z.re;
    long double y = z.im;

    // Snap: replaces every small y, and every zero y, by +0.0.
    if (!(fabsl(round_to_double(y)) > snap_threshold))
        y = 0.0L;

    if (y == 0.0L) {
        if (x < 0.0L)
            return {0.0L, sqrt_of_double(round_to_double(-x))};
        return {sqrt_of_double(round_to_double(x)), 0.0L};
    }

    long double m = sqrt_of_double(round_to_double(x * x + y * y));
    long double re = half_root(x + m);
    long double im = half_root((-x) + m);
    // Applied to a zero imaginary part too, which then becomes -0 for y < 0.
    im = im * (y < 0.0L ? -1.0L : 1.0L);
    return {re, im};
}
