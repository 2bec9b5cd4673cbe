#include "support/native.hpp"

// Real is long double itself.

long double to_native(Real x)
{
    return x;
}

Real from_native(long double v)
{
    return v;
}
