#pragma once

#include <cstdint>

#include "real/softreal.hpp"

// A value the compiler cannot fold, so that an operation on it (and its trap)
// happens at run time. The type is the argument's: write 0.0L, not 0.
template <typename T>
T opaque(T x)
{
    volatile T v = x;
    return v;
}

// A volatile struct cannot be copied out whole: its fields one by one.
inline SoftReal opaque(SoftReal x)
{
    volatile std::uint64_t sig = x.sig;
    volatile std::uint16_t se = x.se;
    return {sig, se};
}
