#pragma once

// Real as the software extended type.

#include <bit>
#include <concepts>
#include <cstdint>
#include <type_traits>

#include "real/realbits.hpp"
#include "real/softreal.hpp"

// Its operations check what the hardware traps.
using Real = SoftReal;

constexpr Real real_bits(std::uint64_t sig, std::uint16_t se)
{
    return {sig, se};
}

template <std::integral I>
constexpr Real real_from_int(I k)
{
    if constexpr (std::is_unsigned_v<I>) {
        std::uint64_t m = k;
        if (m == 0)
            return {0, 0};
        int lead = std::countl_zero(m);
        return {m << lead, static_cast<std::uint16_t>(real_bias + 63 - lead)};
    } else {
        std::int64_t n = k;
        return soft_from_int(n);
    }
}

inline RealBits real_bits_of(const Real& x)
{
    return {x.sig, x.se};
}

inline Real real_sqrt(Real x)
{
    return soft_checked<soft_sqrt>(x);
}

inline Real real_fabs(Real x)
{
    return soft_fabs(x);
}

inline Real real_floor(Real x)
{
    return soft_checked<soft_floor>(x);
}

inline Real round_to_double(Real x)
{
    return soft_checked<soft_round_to_double>(x);
}

// x rounded to the nearest double (the value must be in the double's range)
// and a double widened, exactly: the x87's conversions, from the bits.
inline double real_to_double(Real x)
{
    return soft_to_double(soft_checked<soft_round_to_double>(x));
}

inline Real real_of_double(double d)
{
    return soft_of_double(d);
}

// Every operation has been checked where it was made.
inline Real real_settled(Real x)
{
    return x;
}
