// The software type's decimal conversions against the C library's on the
// x87 format: the same bits give the same texts, the same texts the same bits.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mpfr.h>
#include <random>
#include <string>

#include "real/fpenv.hpp"
#include "real/softtext.hpp"
#include "support/interface.hpp"
#include "support/x87_compare.hpp"

namespace {

// A fixed seed: a failure names its pattern and can be repeated.
constexpr std::uint64_t seed = 0x5EED12;

// Every format the program writes: width and decimals.
struct Form {
    int width;
    int decimals;
};
constexpr Form fixed_forms[] = {{0, 0}, {0, 1}, {0, 4}, {0, 10}, {report_part_width, report_part_decimals}};
constexpr Form exponent_forms[] = {{0, 0}, {0, 2}, {0, 4}, {0, 10}, {0, 20}, {report_test_width, report_test_decimals}};

// The C library's text, with the traps held as the program holds them: it
// computes on the value, and on a NaN that would trap.
std::string library_text(const char* format, const Form& f, long double n, int& length)
{
    char text[6000];
    FpHeld saved;
    fp_hold(&saved);
    length = snprintf(text, sizeof text, format, f.width, f.decimals, n);
    fp_restore(&saved);
    return text;
}

void expect_same_texts(SoftReal x)
{
    long double n = native_of(x);
    char got[6000];
    int want_length = 0;
    for (const Form& f : fixed_forms) {
        std::string want = library_text("%*.*Lf", f, n, want_length);
        int got_length = soft_fixed(got, sizeof got, f.width, f.decimals, x);
        ASSERT_EQ(got, want) << show_bits(x) << " fixed " << f.width << "." << f.decimals;
        ASSERT_EQ(got_length, want_length) << show_bits(x);
    }
    for (const Form& f : exponent_forms) {
        std::string want = library_text("%*.*LE", f, n, want_length);
        int got_length = soft_exponent(got, sizeof got, f.width, f.decimals, x);
        ASSERT_EQ(got, want) << show_bits(x) << " exponent " << f.width << "." << f.decimals;
        ASSERT_EQ(got_length, want_length) << show_bits(x);
    }
}

void expect_same_value(const std::string& text)
{
    FpHeld saved;
    fp_hold(&saved);
    long double want = strtold(text.c_str(), nullptr);
    fp_restore(&saved);
    SoftReal got = soft_from_decimal(text.c_str());
    SoftReal expected = soft_of(want);
    ASSERT_TRUE(got.sig == expected.sig && got.se == expected.se)
        << text << " gives " << show_bits(got) << " instead of " << show_bits(expected);
}

// Canonical encodings only: the integer bit is set exactly when the exponent
// is not zero, as every result of the arithmetic has it.
SoftReal canonical(std::uint64_t sig, std::uint16_t se)
{
    if ((se & 0x7FFF) == 0)
        sig &= ~real_integer_bit;
    else
        sig |= real_integer_bit;
    return {sig, se};
}

TEST(SoftText, RandomPatternsWriteAsTheCLibrary)
{
    std::mt19937_64 gen(seed);
    for (int i = 0; i < 400; i++) {
        std::uint64_t r = gen();
        expect_same_texts(canonical(gen(), static_cast<std::uint16_t>(r)));
        if (HasFatalFailure())
            return;
    }
}

// Magnitudes from 2^-70 to 2^130, where the decimals and 10^36 are, with few
// significant bits so that the texts' last digits fall on exact ties.
TEST(SoftText, ShortSignificandsNearTheDecimalsWriteAsTheCLibrary)
{
    std::mt19937_64 gen(seed + 1);
    for (int i = 0; i < 20000; i++) {
        int keep = static_cast<int>(gen() % 64) + 1;
        std::uint64_t sig = gen() << (64 - keep);
        auto se = static_cast<std::uint16_t>(16383 - 70 + static_cast<int>(gen() % 200));
        if (gen() & 1)
            se = static_cast<std::uint16_t>(se | 0x8000);
        expect_same_texts(canonical(sig, se));
        if (HasFatalFailure())
            return;
    }
}

// The build's Real of the same bits.
SoftReal soft_bits(Real x)
{
    RealBits b = real_bits_of(x);
    return {b.significand, b.sign_exponent};
}

TEST(SoftText, EdgesWriteAsTheCLibrary)
{
    const SoftReal edges[] = {
        {0, 0x0000},
        {0, 0x8000},
        {1, 0x0000},
        {0x7FFFFFFFFFFFFFFF, 0x8000},
        {0x8000000000000000, 0x0001},
        {0xFFFFFFFFFFFFFFFF, 0x7FFE},
        {0xFFFFFFFFFFFFFFFF, 0xFFFE},
        soft_bits(ten_to_36_up),
        soft_bits(below_ten_to_36),
        {0x8000000000000000, 0x7FFF},
        {0x8000000000000000, 0xFFFF},
        {0xC000000000000000, 0xFFFF},
        {0xC000000000000001, 0x7FFF},
        // Encodings the x87 rejects, written as NaNs: an unnormal and a
        // pseudo-infinity.
        {0x4000000000000000, 0xBFFF},
        {0, 0x7FFF},
    };
    for (SoftReal x : edges)
        expect_same_texts(x);
}

// Texts of the reader's form up to a full line: random digits around a point.
TEST(SoftText, RandomDecimalsReadAsTheCLibrary)
{
    std::mt19937_64 gen(seed + 2);
    for (int i = 0; i < 20000; i++) {
        std::string t;
        std::uint64_t r = gen();
        if (r % 3 == 1)
            t += '-';
        else if (r % 3 == 2)
            t += '+';
        std::size_t digits = gen() % 99 + 1;
        std::size_t point = gen() % (digits + 2);
        for (std::size_t k = 0; k < digits && t.size() < 100; k++) {
            if (k == point)
                t += '.';
            // Runs of zeros and nines make the long near-ties.
            std::uint64_t d = gen() % 16;
            t += static_cast<char>(d < 10 ? '0' + d : (d < 13 ? '0' : '9'));
        }
        expect_same_value(t.substr(0, 100));
        if (HasFatalFailure())
            return;
    }
}

// Far past a line's length, the subnormals and their ties: 4931 to 4960
// zeros after the point, then random digits.
TEST(SoftText, SubnormalDecimalsReadAsTheCLibrary)
{
    std::mt19937_64 gen(seed + 4);
    for (int i = 0; i < 300; i++) {
        std::string t = "0." + std::string(4931 + gen() % 30, '0');
        std::size_t digits = gen() % 30 + 1;
        for (std::size_t k = 0; k < digits; k++)
            t += static_cast<char>('0' + gen() % 10);
        expect_same_value(t);
        if (HasFatalFailure())
            return;
    }
}

// The exact midpoint between a value and the next one up, written out in
// full and padded to a full line; then nudged one unit of the last digit
// down and up. The first rounds to the even neighbour, the others to the
// near one.
TEST(SoftText, HalfwayDecimalsReadAsTheCLibrary)
{
    std::mt19937_64 gen(seed + 3);
    mpfr_t mid;
    mpfr_init2(mid, 66);
    char text[200];
    for (int i = 0; i < 5000; i++) {
        std::uint64_t sig = gen() | real_integer_bit;
        long e = static_cast<long>(gen() % 40) - 8;
        mpfr_set_uj(mid, sig, MPFR_RNDN);
        mpfr_mul_2si(mid, mid, 1, MPFR_RNDN);
        mpfr_add_ui(mid, mid, 1, MPFR_RNDN);
        mpfr_mul_2si(mid, mid, e - 64, MPFR_RNDN);
        // 64 - e binary places: as many decimals hold the midpoint exactly.
        int n = mpfr_snprintf(text, sizeof text, "%.*Rf", static_cast<int>(64 - e), mid);
        if (n > 100)
            continue;
        std::string exact(text);
        if (exact.find('.') == std::string::npos)
            exact += '.';
        std::string line = exact + std::string(100 - exact.size(), '0');
        expect_same_value(line);
        line.back() = '1';
        expect_same_value(line);
        std::string below = exact;
        std::size_t last = below.find_last_not_of('0');
        if (below[last] != '.') {
            below[last] = static_cast<char>(below[last] - 1);
            below += std::string(100 - below.size(), '9');
            expect_same_value(below);
        }
        if (HasFatalFailure())
            break;
    }
    mpfr_clear(mid);
}

} // namespace
