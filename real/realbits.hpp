#pragma once

// The 80-bit extended format's fields and constants, and the double's.

#include <cstdint>
#include <cstring>

// The two fields of an extended value, as real_bits takes them: the
// significand with its explicit integer bit, and the sign (bit 15) with the
// exponent biased by 16383.
struct RealBits {
    std::uint64_t significand;
    std::uint16_t sign_exponent;
};

// Their parts: the bias (the biased exponent of 1), the exponent's 15 bits
// (all set for infinities and NaNs), the sign bit, the significand's explicit
// integer bit and, in a NaN, the bit below it that makes it quiet.
constexpr int real_bias = 16383;
constexpr std::uint16_t real_exponent_bits = 0x7FFF;
constexpr std::uint16_t real_sign_bit = 0x8000;
constexpr std::uint64_t real_integer_bit = std::uint64_t{1} << 63;
constexpr std::uint64_t real_quiet_bit = std::uint64_t{1} << 62;

// The compilers' 128-bit integer, which ISO C++ does not name.
__extension__ typedef unsigned __int128 UInt128;

// A double keeps 53 significand bits, so an extended significand drops 11
// when rounded to one; its normal exponents run from -1022 to 1023.
constexpr int double_significand_bits = 53;
constexpr int double_dropped_bits = 64 - double_significand_bits;
constexpr int double_exponent_min = -1022;
constexpr int double_exponent_max = 1023;

// m without its n lowest bits (1 <= n <= 63), rounded to nearest, ties to
// even: the bits kept, which a carry can take to one bit more.
constexpr std::uint64_t round_off_bits(std::uint64_t m, int n)
{
    std::uint64_t unit = std::uint64_t{1} << n;
    std::uint64_t rest = m & (unit - 1);
    std::uint64_t half = unit >> 1;
    std::uint64_t kept = m >> n;
    return kept + (rest > half || (rest == half && (kept & 1) != 0));
}

// A value's bits as another type of the same size, and back, by copy: one
// C++ library the program is built with (the web page's) has no
// std::bit_cast.
template <class To, class From>
inline To bits_as(const From& from)
{
    static_assert(sizeof(To) == sizeof(From));
    To to;
    std::memcpy(&to, &from, sizeof to);
    return to;
}
