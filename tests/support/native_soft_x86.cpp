#include "support/native.hpp"

#include "support/x87_compare.hpp"

// Real is the software type, of the same bits.

long double to_native(Real x)
{
    return native_of(x);
}

Real from_native(long double v)
{
    return soft_of(v);
}
