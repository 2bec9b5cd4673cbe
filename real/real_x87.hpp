#pragma once

// Real as the x87's long double.

#include <bit>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <cstring>

#include "real/realbits.hpp"

using Real = long double;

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

// The fields of x, read from its bytes without an x87 instruction.
inline RealBits real_bits_of(const Real& x)
{
    RealBits b;
    std::memcpy(&b.significand, &x, sizeof b.significand);
    std::memcpy(&b.sign_exponent, reinterpret_cast<const char*>(&x) + sizeof b.significand,
                sizeof b.sign_exponent);
    return b;
}

// The x87 root itself, correctly rounded, trapping a negative operand as
// invalid; written out so that the program needs no maths library.
inline Real real_sqrt(Real x)
{
    __asm__ volatile("fsqrt" : "+t"(x));
    return x;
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

// x rounded to the nearest double (the value must be in the double's range)
// and a double widened, exactly: the x87's own conversions.
inline double real_to_double(Real x)
{
    return static_cast<double>(x);
}

inline Real real_of_double(double d)
{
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
