#pragma once

#include <bit>
#include <cfloat>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <type_traits>

// The two fields of an extended value, as real_bits takes them: the
// significand with its explicit integer bit, and the sign (bit 15) with the
// exponent biased by 16383.
struct RealBits {
    std::uint64_t significand;
    std::uint16_t sign_exponent;
};

// Their parts: the bias (the biased exponent of 1) and the exponent's 15
// bits, the sign bit, and the significand's explicit integer bit.
constexpr int real_bias = 0x3FFF;
constexpr std::uint16_t real_exponent_bits = 0x7FFF;
constexpr std::uint16_t real_sign_bit = 0x8000;
constexpr std::uint64_t real_integer_bit = std::uint64_t{1} << 63;

// The program's reals: the 80-bit extended format, 64-bit significand with
// an explicit integer bit, 15-bit exponent, rounding to nearest. Where the
// hardware has it, it is long double itself; elsewhere, or when asked for,
// the software type, whose operations check what the hardware traps.
#if defined(RAIZ_SOFT_REAL)

#include "real/softreal.hpp"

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
        return {m << lead, static_cast<std::uint16_t>(16383 + 63 - lead)};
    } else {
        std::int64_t n = k;
        return soft_from_int(n);
    }
}

inline RealBits real_bits_of(const Real& x)
{
    return {x.sig, x.se};
}

inline bool real_signbit(Real x)
{
    return soft_negative(x);
}

// op(x), stopping where the hardware would trap.
inline Real soft_checked(SoftReal (*op)(SoftReal, unsigned&), Real x)
{
    unsigned flags = 0;
    Real r = op(x, flags);
    soft_check(flags);
    return r;
}

inline Real real_sqrt(Real x)
{
    return soft_checked(soft_sqrt, x);
}

inline Real real_fabs(Real x)
{
    return soft_fabs(x);
}

inline Real real_floor(Real x)
{
    return soft_checked(soft_floor, x);
}

inline Real round_to_double(Real x)
{
    return soft_checked(soft_round_to_double, x);
}

// Every operation has been checked where it was made.
inline Real real_settled(Real x)
{
    return x;
}

#elif (defined(__x86_64__) || defined(__i386__)) && LDBL_MANT_DIG == 64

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

inline bool real_signbit(Real x)
{
    return std::signbit(x);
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

// x, with the trap of the operation that produced it delivered here rather
// than at a later x87 instruction: the stored value is waited for.
inline Real real_settled(Real x)
{
    volatile Real v = x;
    __asm__ volatile("fwait");
    return v;
}

#else
#error "long double is not the x87 extended format here: configure with RAIZ_SOFT_REAL"
#endif

constexpr Real real_zero = real_from_int(0);
constexpr Real real_one = real_from_int(1);
