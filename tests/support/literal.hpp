#pragma once

#include "complex/complex.hpp"

// Operands and expected values written as long double literals, or worked
// out on the x87 itself, in the build's Real: the same bits. Only where long
// double is the x87 format, whose layout the software type shares.
#if defined(RAIZ_SOFT_REAL)
#include "support/x87_compare.hpp"

inline Real real_of(long double v)
{
    return soft_of(v);
}

inline long double long_double_of(Real x)
{
    return native_of(x);
}
#else
inline Real real_of(long double v)
{
    return v;
}

inline long double long_double_of(Real x)
{
    return x;
}
#endif

inline Complex cx(long double re, long double im)
{
    return {real_of(re), real_of(im)};
}
