#include "complex/complex.hpp"
#include "platform/fatal.hpp"
#include "platform/messages.hpp"

Complex complex_div(Complex a, Complex b)
{
    Real d = complex_abs_squared(b);
    // Exact test: a divisor whose squared modulus underflows to zero stops too.
    if (d == real_zero)
        fatal_stop(stderr, stop_division_by_zero.text);
    // No scaling: a quotient that overflows is the floating-point stop.
    return {(a.re * b.re + a.im * b.im) / d, (a.im * b.re - a.re * b.im) / d};
}

Complex complex_recip(Complex a)
{
    Real d = complex_abs_squared(a);
    return {a.re / d, (-a.im) / d};
}
