// The Windows build's decimal conversions, MinGW's printf and strtold, held
// to the C library's of this system byte for byte: the same lines through
// support/conversions.hpp here and in the Windows program, started through
// its emulator.

#include <gtest/gtest.h>

#include <bit>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "real/realbits.hpp"
#include "support/conversions.hpp"
#include "support/whole_run.hpp"

namespace {

// The compilers' 128-bit integer, which ISO C++ does not name.
__extension__ typedef unsigned __int128 Wide;

std::string value_line(std::uint64_t significand, unsigned sign_exponent)
{
    char line[64];
    snprintf(line, sizeof line, "F %016" PRIx64 " %04x\n", significand, sign_exponent);
    return line;
}

// The exact decimal text of m / 2^k, k at most 64 and m below 2^64.
std::string exact_decimal(Wide m, int k)
{
    Wide whole = m >> k;
    Wide fraction = m - (whole << k);
    std::string digits;
    do {
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(whole % 10)));
        whole /= 10;
    } while (whole != 0);
    if (k == 0)
        return digits;
    digits += '.';
    // Each step leaves a fraction below 2^k: its product by 10 fits.
    for (Wide unit = Wide{1} << k; fraction != 0;) {
        fraction *= 10;
        digits += static_cast<char>('0' + static_cast<int>(fraction / unit));
        fraction %= unit;
    }
    return digits;
}

// Values across the whole exponent range, subnormals included; values
// between 2^-70 and 2^70, where the fixed texts have their digits; and
// dyadic values of few fraction bits, which fall exactly halfway between
// two texts of a few decimals.
std::string value_cases(std::mt19937_64& random)
{
    std::string lines;
    for (int i = 0; i < 1500; i++) {
        auto biased = static_cast<unsigned>(random() % 0x7FFF);
        std::uint64_t significand = random();
        significand = biased == 0 ? significand & ~real_integer_bit : significand | real_integer_bit;
        lines += value_line(significand, biased | (random() & 1 ? real_sign_bit : 0u));
    }
    for (int i = 0; i < 6000; i++) {
        auto biased = static_cast<unsigned>(real_bias - 70 + static_cast<int>(random() % 141));
        lines += value_line(random() | real_integer_bit, biased | (random() & 1 ? real_sign_bit : 0u));
    }
    for (int i = 0; i < 3000; i++) {
        int bits = 1 + static_cast<int>(random() % 24);
        std::uint64_t m = (random() >> (64 - bits - 8)) | 1;
        int top = 63 - std::countl_zero(m);
        lines += value_line(m << (63 - top), static_cast<unsigned>(real_bias + top - bits));
    }
    return lines;
}

// Random digits with a point anywhere, up to 70 of them; the exact texts of
// points halfway between two neighbouring values, where the rounding to
// even decides; and those texts a unit of their last digit either side.
std::string decimal_cases(std::mt19937_64& random)
{
    std::string lines;
    for (int i = 0; i < 4000; i++) {
        int length = 1 + static_cast<int>(random() % 70);
        std::string text = random() & 1 ? "-" : "";
        int point = static_cast<int>(random() % static_cast<std::uint64_t>(length + 1));
        for (int d = 0; d < length; d++) {
            if (d == point && d > 0)
                text += '.';
            text += static_cast<char>('0' + random() % 10);
        }
        lines += "D " + text + "\n";
    }
    for (int i = 0; i < 3000; i++) {
        // (2m + 1) / 2^(k + 1) lies halfway between m / 2^k and the next value.
        Wide m = random() | real_integer_bit;
        int k = static_cast<int>(random() % 64);
        std::string half = exact_decimal(2 * m + 1, k + 1);
        lines += "D " + half + "\n";
        std::string below = half;
        std::string above = half + "1";
        // The last digit of a halfway text is a 5: one less is below it.
        below.back() = '4';
        below += '9';
        lines += "D " + below + "\nD " + above + "\n";
    }
    return lines;
}

// The first few lines where the two outputs differ, with their inputs.
std::string differences(const std::string& input, const std::string& here, const std::string& there)
{
    std::istringstream in(input), a(here), b(there);
    std::string line, x, y, shown;
    int count = 0;
    while (std::getline(in, line)) {
        bool got_x = static_cast<bool>(std::getline(a, x));
        bool got_y = static_cast<bool>(std::getline(b, y));
        if (got_x && got_y && x == y)
            continue;
        if (++count <= 5)
            shown += line + "\n  here:  " + (got_x ? x : "(none)") + "\n  there: " + (got_y ? y : "(none)") + "\n";
    }
    return shown + std::to_string(count) + " lines differ\n";
}

TEST(WindowsConversions, SameBytesAsThisSystemsLibrary)
{
    std::mt19937_64 random(20261230);
    std::string input = value_cases(random) + decimal_cases(random);
    std::string here = conversion_lines(input);
    RunSetup setup;
    setup.binary = RAIZ_CONVERSIONS_OF;
    RunResult there = run_program(input, std::nullopt, setup);
    ASSERT_EQ(there.status, 0) << there.err;
    EXPECT_EQ(there.err, "");
    EXPECT_TRUE(here == there.out) << differences(input, here, there.out);
}

} // namespace
