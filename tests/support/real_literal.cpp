#include "support/real_literal.hpp"

Real pow2(int k)
{
    constexpr int smallest_normal = 1 - 16383;
    if (k < smallest_normal)
        return real_bits(std::uint64_t{1} << (k - smallest_normal + 63), 0);
    return real_bits(std::uint64_t{1} << 63, static_cast<std::uint16_t>(k + 16383));
}

// All ones in the significand step to the next exponent's integer bit.
Real next_away(Real x)
{
    RealBits b = real_bits_of(x);
    if (b.significand == ~std::uint64_t{0})
        return real_bits(std::uint64_t{1} << 63, static_cast<std::uint16_t>(b.sign_exponent + 1));
    return real_bits(b.significand + 1, b.sign_exponent);
}

// The integer bit alone steps to the previous exponent's all ones.
Real next_toward_zero(Real x)
{
    RealBits b = real_bits_of(x);
    if (b.significand == std::uint64_t{1} << 63)
        return real_bits(~std::uint64_t{0}, static_cast<std::uint16_t>(b.sign_exponent - 1));
    return real_bits(b.significand - 1, b.sign_exponent);
}
