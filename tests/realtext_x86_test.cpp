// The decimal conversions held to the C library on the x87 format: strtold
// for the texts the conversion reads on its own, snprintf for the fixed
// texts at every room.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "real/fpenv.hpp"
#include "real/realtext.hpp"
#include "support/native.hpp"
#include "support/real_literal.hpp"
#include "support/same.hpp"

namespace {

constexpr Real one_and_half = real_bits(0xC000000000000000, 0x3FFF);
constexpr Real smallest_subnormal = real_bits(1, 0x0000);
constexpr Real smallest_normal = real_bits(0x8000000000000000, 0x0001);

// strtold, with the traps held: the reference for the texts the conversion
// reads on its own.
Real library_value(const std::string& text)
{
    FpHeld saved;
    fp_hold(&saved);
    long double v = strtold(text.c_str(), nullptr);
    fp_restore(&saved);
    return from_native(v);
}

// Decimals of 1 to 21 significant digits and 0 to 30 places, with leading
// zeros or without, each sign: on both sides of the limits of the exact
// division (19 digits, 27 places) the bits are strtold's. Digits standing
// after the given length are not read.
TEST(RealFromDecimal, ShortDecimalsGiveTheLibrarysBits)
{
    std::mt19937 gen(90210);
    std::uniform_int_distribution<int> digit(0, 9);
    std::uniform_int_distribution<int> coin(0, 1);
    std::uniform_int_distribution<int> zeros(0, 30);
    const char* signs[] = {"", "+", "-"};
    for (int round = 0; round < 40000; round++) {
        int significant = 1 + round % 21;
        int places = round / 21 % 31;
        std::string digits;
        for (int k = 0; k < significant; k++)
            digits += static_cast<char>('0' + (k == 0 ? 1 + digit(gen) % 9 : digit(gen)));
        if (coin(gen) == 0)
            digits = std::string(static_cast<size_t>(zeros(gen)), '0') + digits;
        if (digits.size() < static_cast<size_t>(places) + 1)
            digits = std::string(static_cast<size_t>(places) + 1 - digits.size(), '0') + digits;
        std::string text = digits.substr(0, digits.size() - static_cast<size_t>(places));
        if (places > 0 || coin(gen) == 0)
            text += "." + digits.substr(digits.size() - static_cast<size_t>(places));
        text = signs[round % 3] + text;
        std::string followed = text + std::string(static_cast<size_t>(round % 4), '7');
        ASSERT_TRUE(same(real_from_decimal(followed.c_str(), text.size()), library_value(text)))
            << text;
    }
}

// snprintf's "%*.*Lf", with the traps held, into a room of the given size:
// the bytes written and the length it counts.
std::pair<std::string, int> library_fixed(std::size_t room, int width, int decimals, Real x)
{
    char out[64] = "?";
    FpHeld saved;
    fp_hold(&saved);
    int n = snprintf(out, room, "%*.*Lf", width, decimals, to_native(x));
    fp_restore(&saved);
    return {out, n};
}

std::pair<std::string, int> own_fixed(std::size_t room, int width, int decimals, Real x)
{
    char out[64] = "?";
    int n = real_fixed(out, room, width, decimals, x);
    return {out, n};
}

// The same from the bits, without a width.
std::pair<std::string, int> own_short(int decimals, Real x)
{
    char out[32];
    std::memset(out, '?', sizeof out);
    int n = real_fixed_short(out, decimals, real_bits_of(x));
    return {out, n};
}

// Random significands at every scale below 2^63 and a little above it,
// ties at the last decimal shown, whole numbers, both signs, widths on
// either side of 32 and decimals on either side of 10: below 2^63 the
// texts are formed from the bits, and they are printf's.
TEST(RealFixed, BelowTwoToThe63TheLibrarysText)
{
    std::mt19937_64 gen(4711);
    std::uniform_int_distribution<int> scale(-80, 66);
    std::uniform_int_distribution<std::uint64_t> odd(0, (std::uint64_t{1} << 40) - 1);
    const int widths[] = {0, 1, 7, 23, 32, 33};
    for (int round = 0; round < 30000; round++) {
        int decimals = round % 12;
        int width = widths[round / 12 % 6];
        long double v;
        switch (round / 72 % 3) {
        case 0:
            v = ldexpl(static_cast<long double>(gen() | (std::uint64_t{1} << 63)), scale(gen) - 64);
            break;
        case 1: // 5^d (2q + 1) / 2^(d + 1) is a tie at the d-th decimal
            v = ldexpl(powl(5.0L, decimals) * static_cast<long double>(2 * odd(gen) + 1),
                       -(decimals + 1));
            break;
        default:
            v = static_cast<long double>(gen() >> (1 + round % 60));
            break;
        }
        if (gen() & 1)
            v = -v;
        Real x = from_native(v);
        ASSERT_EQ(own_fixed(64, width, decimals, x), library_fixed(64, width, decimals, x))
            << static_cast<double>(to_native(x)) << " width " << width << " decimals " << decimals;
        if (width == 0 && decimals <= 10 && fabsl(v) < 0x1p63L) {
            ASSERT_EQ(own_short(decimals, x), library_fixed(64, 0, decimals, x))
                << static_cast<double>(to_native(x)) << " decimals " << decimals;
        }
    }
}

// The edges of the bit path, also cut to every room from none up: the
// bytes kept and the length counted are snprintf's.
TEST(RealFixed, EdgesOfTheBitPathInEveryRoom)
{
    const Real edges[] = {
        real_bits(0xFFFFFFFFFFFFFFFF, 0x3FFF + 62), // 2^63 - 1, the largest whole below 2^63
        real_bits(0xFFFFFFFFFFFFFFFF, 0x3FFF + 63), // 2^64 - 1, past it
        real_bits(0x8000000000000000, 0x3FFF + 63), // 2^63
        real_bits(0xFFFFFFFFFFFFFFFF, 0x3FFF + 61), // 2^62 - 1/2: rounds to 2^62
        one_and_half,
        smallest_subnormal,
        -smallest_normal,
        real_bits(0xFFFFFFFFFFFFFFFF, 0x3FFE), // just below 1: carries at every decimal
        -real_zero,
    };
    for (Real x : edges)
        for (int decimals = 0; decimals <= 10; decimals++)
            for (std::size_t room = 0; room <= 40; room++)
                ASSERT_EQ(own_fixed(room, 3, decimals, x), library_fixed(room, 3, decimals, x))
                    << static_cast<double>(to_native(x)) << " decimals " << decimals << " room " << room;
}

} // namespace
