#pragma once

#include <bit>
#include <cfloat>
#include <cmath>
#include <concepts>
#include <cstdint>

// The program's reals: the 80-bit extended format, 64-bit significand with
// an explicit integer bit, 15-bit exponent, rounding to nearest. Where the
// hardware has it, it is long double itself.
#if (defined(__x86_64__) || defined(__i386__)) && LDBL_MANT_DIG == 64
using Real = long double;
#else
#error "the native Real needs the x87 80-bit extended format"
#endif

// A value given by its bits: the significand and the sign-and-exponent word
// (sign in bit 15, exponent biased by 16383).
constexpr Real real_bits(std::uint64_t sig, std::uint16_t se)
{
    struct Bits {
        std::uint64_t sig;
        std::uint16_t se;
        std::uint16_t pad[(sizeof(Real) - 10) / 2];
    };
    return std::bit_cast<Real>(Bits{sig, se, {}});
}

// Every integer the program converts fits the significand: exact.
template <std::integral I>
constexpr Real real_from_int(I k)
{
    return static_cast<Real>(k);
}

constexpr Real real_zero = real_from_int(0);
constexpr Real real_one = real_from_int(1);

inline Real real_sqrt(Real x)
{
    return sqrtl(x);
}

inline Real real_fabs(Real x)
{
    return fabsl(x);
}

inline Real real_floor(Real x)
{
    return floorl(x);
}

// Rounds an extended value to a 64-bit double and back. The store to a
// volatile double forces the x87 rounding (and its overflow trap) to happen
// here, and fwait delivers a pending trap before the value is used.
inline Real round_to_double(Real x)
{
    volatile double d = static_cast<double>(x);
    __asm__ volatile("fwait");
    return d;
}

// x, with the trap of the operation that produced it delivered here rather
// than at a later x87 instruction: the stored value is waited for.
inline Real real_settled(Real x)
{
    volatile Real v = x;
    __asm__ volatile("fwait");
    return v;
}
