#include "complex/complex.hpp"

namespace {

// Below this |im| a nearly real argument is treated as real.
constexpr Real snap_threshold = real_bits(0xDBE6FECEBDEDD5BF, 0x3FDD); // 1e-10

// |round(v)| / 2, rounded to double, then its root: the half-sum step of the
// general branch.
Real half_root(Real v)
{
    Real h = real_fabs(round_to_double(v)) / real_from_int(2);
    return real_sqrt_of_double(h);
}

} // namespace

Complex complex_sqrt(Complex z)
{
    Real x = z.re;
    Real y = z.im;

    // Snap: replaces every small y, and every zero y, by +0.0.
    if (!(real_fabs(round_to_double(y)) > snap_threshold))
        y = real_zero;

    if (y == real_zero) {
        if (x < real_zero)
            return {real_zero, real_sqrt_of_double(-x)};
        return {real_sqrt_of_double(x), real_zero};
    }

    Real m = real_sqrt_of_double(complex_abs_squared({x, y}));
    Real re = half_root(x + m);
    Real im = half_root((-x) + m);
    // Applied to a zero imaginary part too, which then becomes -0 for y < 0.
    im = im * (y < real_zero ? -real_one : real_one);
    return {re, im};
}
