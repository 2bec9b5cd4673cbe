#pragma once

#include <cstdint>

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
