// The writer's texts held to the C library's on the x87 format, for random
// parts of every kind and for the edges of the writing from the bits.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>

#include "real/fpenv.hpp"
#include "text/format.hpp"
#include "support/exact.hpp"
#include "support/native.hpp"
#include "support/real_literal.hpp"

namespace {

// A part as its rules say, with snprintf and the x87 itself: whole when
// equal to the floor of its double rounding in extended precision, with an
// exponent from 10^36 up.
std::string library_part(long double r, int16_t d)
{
    const long double exponent_from = to_native(real_bits(0xC097CE7BC90715B4, 0x4076));
    bool whole = r == floorl(static_cast<long double>(static_cast<double>(r)));
    char text[200];
    if (fabsl(r) >= exponent_from)
        snprintf(text, sizeof text, "%.*LE", d, r);
    else
        snprintf(text, sizeof text, "%.*Lf", whole ? 0 : d, r);
    return text;
}

// The whole text from the library, with the traps held; the values given
// to it are finite and below the doubles' overflow.
std::string library_text(Complex z, int16_t precision)
{
    int16_t d = precision < 0 ? 0 : precision > 10 ? 10 : precision;
    long double re = to_native(z.re);
    long double im = to_native(z.im);
    FpHeld saved;
    fp_hold(&saved);
    std::string text;
    if (im == 0) {
        text = library_part(re, d);
    } else {
        if (re != 0)
            text += library_part(re, d);
        if (im < 0)
            text += "-";
        else if (re != 0)
            text += "+";
        long double m = static_cast<double>(fabsl(im));
        if (m != 1)
            text += library_part(m, d);
        text += "i";
    }
    fp_restore(&saved);
    return text;
}

void expect_library_text(Complex z, int16_t precision)
{
    char out[complex_text_size];
    int16_t n = complex_format(z, out, precision);
    std::string want = library_text(z, precision);
    EXPECT_EQ(out, want) << show(z) << " precision " << precision;
    EXPECT_EQ(n, static_cast<int16_t>(want.size())) << show(z) << " precision " << precision;
}

// m 2^e as an extended value, m nonzero.
Real scaled(std::uint64_t m, int e, bool negative)
{
    int lead = std::countl_zero(m);
    return real_bits(m << lead, static_cast<std::uint16_t>((negative ? 0x8000 : 0) + 0x3FFF + 63 - lead + e));
}

// One random part: a significand at a scale on either side of 1, of the
// doubles' smallest normal 2^-1022, of their rounding to zero below 2^-1075
// and of 2^63, a tie at the d-th decimal,
// a whole number of up to 64 bits, a double's rounding tie, or a zero.
Real random_part(std::mt19937_64& gen, int16_t d)
{
    bool negative = gen() & 1;
    // Magnitudes from 2^from to 2^(from + span).
    const int from[] = {-40, -1095, 40};
    const int span[] = {80, 80, 30};
    switch (gen() % 6) {
    case 0: {
        std::uint64_t k = gen() % 3;
        return scaled(gen() | 1, from[k] + static_cast<int>(gen() % span[k]) - 63, negative);
    }
    case 1: { // 5^d (2q + 1) / 2^(d + 1)
        std::uint64_t five_to = 1;
        for (int k = 0; k < d; k++)
            five_to *= 5;
        return scaled(five_to * (2 * (gen() >> 26) + 1), -(d + 1), negative);
    }
    case 2:
        return scaled((gen() >> (gen() % 64)) | 1, static_cast<int>(gen() % 12), negative);
    case 3: { // the low 11 bits about half the last place of a double
        const std::uint64_t low[] = {0x3FF, 0x400, 0x401, 0x7FF, 0xC00};
        std::uint64_t sig = (gen() | (std::uint64_t{1} << 63)) & ~std::uint64_t{0x7FF};
        return scaled(sig | low[gen() % 5], static_cast<int>(gen() % 80) - 70, negative);
    }
    case 4:
        return scaled(~std::uint64_t{0} << (gen() % 12), static_cast<int>(gen() % 70) - 66, negative);
    default:
        return negative ? -real_zero : real_zero;
    }
}

// Parts of every kind and precisions on either side of 0 and 10: the texts
// the bits give are the library's.
TEST(ComplexFormat, RandomPartsGiveTheLibrarysText)
{
    std::mt19937_64 gen(1789);
    const int16_t precisions[] = {4, 0, 1, 2, 3, 5, 6, 7, 8, 9, 10, -1, 12};
    for (int round = 0; round < 60000; round++) {
        int16_t precision = precisions[round % 13];
        int16_t d = precision < 0 ? 0 : precision > 10 ? 10 : precision;
        Complex z{random_part(gen, d), random_part(gen, d)};
        expect_library_text(z, precision);
        if (HasFailure())
            return;
    }
}

// The edges of the writing from the bits: 2^63 and the values whose double
// rounding reaches it, the doubles' smallest normal and what rounds to it,
// subnormals, zeros of either sign, imaginary parts that round to 1, whole
// numbers with and without 53-bit significands, decimals that carry into
// the whole digits and the neighbours of 10^36.
TEST(ComplexFormat, EdgesOfTheBitPathGiveTheLibrarysText)
{
    const Real edges[] = {
        real_bits(0xFFFFFFFFFFFFFFFF, 0x3FFF + 62), // 2^63 - 1
        real_bits(0x8000000000000000, 0x3FFF + 63), // 2^63
        real_bits(0xFFFFFFFFFFFFFC00, 0x3FFF + 62), // rounds up to 2^63 as a double
        real_bits(0xFFFFFFFFFFFFF800, 0x3FFF + 62), // the largest double below 2^63
        real_bits(0xFFFFFFFFFFFFFBFF, 0x3FFF + 62), // rounds down to it
        real_bits(0x8000000000000000, 0x3FFF - 1022), // 2^-1022
        real_bits(0xFFFFFFFFFFFFFFFF, 0x3FFF - 1023), // rounds up to 2^-1022 as a double
        real_bits(0x8000000000000001, 0x3FFF - 1022),
        pow2(-1074), // the smallest subnormal double
        pow2(-1075), // ties to zero as a double
        pow2(-1075) + pow2(-1100),
        pow2(-1080),
        real_bits(0x8000000000000000, 0x0001), // the smallest normal extended value
        real_bits(1, 0x0000),                  // the smallest subnormal
        real_zero,
        -real_zero,
        1_r,
        -1_r,
        1_r + pow2(-53), // ties to 1 as a double
        1_r + pow2(-53) + pow2(-63),
        1_r + pow2(-52) + pow2(-53), // ties up, away from 1
        1_r - pow2(-54),
        1_r - pow2(-53),
        pow2(53) + 1_r, // whole but off the doubles
        pow2(53) + 2_r,
        pow2(62) + pow2(10),
        pow2(62) + pow2(9),
        -(pow2(52) + 0.5_r),
        0.5_r,
        -1.5_r,
        -2.5_r,
        9.99995_r,
        -9.99995_r,
        0.99995_r,
        99999.99995_r,
        9.999949999_r,
        0.9999999999_r,
        0.99999999995_r,
        999999999999999999978714485678407680.0_r,
        1000000000000000000050772079716335616.0_r,
    };
    for (int16_t precision : {int16_t{4}, int16_t{0}, int16_t{10}})
        for (Real re : edges)
            for (Real im : edges)
                expect_library_text(Complex{re, im}, precision);
}

} // namespace
