#pragma once

// A value the compiler cannot fold, so that an operation on it (and its trap)
// happens at run time. The type is the argument's: write 0.0L, not 0.
template <typename T>
T opaque(T x)
{
    volatile T v = x;
    return v;
}
