#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "real/fpenv.hpp"
#include "text/file.hpp"
#include "text/format.hpp"
#include "text/listing.hpp"
#include "text/parse.hpp"
#include "support/exact.hpp"
#include "support/real_literal.hpp"
#include "support/files.hpp"
#include "support/x87_compare.hpp"

namespace {

const Real third = 1_r / 3_r;
const Real two_thirds = 2_r / 3_r;

// 100 ones: a whole line of digits, and the value nearest to it.
const std::string hundred_ones(100, '1');
const std::string hundred_and_five_ones(105, '1');
const Real hundred_ones_value =
    1111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111.0_r;

struct FindCase {
    const char* name;
    char ch;
    const char* text;
    int16_t want;
};

TEST(FindChar, Table)
{
    const FindCase cases[] = {
        {"first of two", '/', "1/2/3", 1},
        {"at the start", '/', "/2", 0},
        {"at the end", 'c', "abc", 2},
        {"absent", '/', "123", -1},
        {"empty text", '/', "", -1},
        {"the terminating zero is not searched", '\0', "abc", -1},
        {"a byte above 127", '\xe9', "caf\xe9", 3},
    };
    for (const FindCase& c : cases)
        EXPECT_EQ(find_char(c.ch, c.text), c.want) << c.name;
}

struct InSetCase {
    const char* name;
    char ch;
    int16_t want;
};

TEST(CharInSet, Table)
{
    const char* set = "0123456789/+-.,";
    const InSetCase cases[] = {
        {"first of the set", '0', 1},
        {"last of the set", ',', 1},
        {"slash", '/', 1},
        {"letter", 'e', 0},
        {"blank", ' ', 0},
        {"the terminating zero is not in the set", '\0', 0},
        {"a byte above 127", '\x87', 0},
    };
    for (const InSetCase& c : cases)
        EXPECT_EQ(char_in_set(c.ch, set), c.want) << c.name;
}

struct CopyCase {
    const char* name;
    int16_t start, end;
    const char* want;
};

TEST(CopyRange, Table)
{
    const char* src = "abcdef";
    const CopyCase cases[] = {
        {"inner range, both ends included", 1, 3, "bcd"},
        {"one character", 0, 0, "a"},
        {"whole text", 0, 5, "abcdef"},
        {"end at the terminating zero", 2, 6, "cdef"},
        {"end beyond the text", 2, 50, "cdef"},
        {"end -1 compares unsigned and runs to the end", 2, -1, "cdef"},
        {"most negative end runs to the end", 0, -32768, "abcdef"},
        {"start after end", 4, 2, ""},
        {"start at the terminating zero", 6, 9, ""},
        {"start beyond the text", 9, 20, ""},
    };
    for (const CopyCase& c : cases) {
        char dest[16];
        memset(dest, 'x', sizeof dest);
        copy_range(dest, src, c.start, c.end);
        EXPECT_STREQ(dest, c.want) << c.name;
        size_t n = strlen(c.want);
        EXPECT_EQ(dest[n + 1], 'x') << c.name << ": wrote past its terminating zero";
    }
}

struct RealCase {
    const char* name;
    const char* text;
    Real want;
};

TEST(TextToReal, Table)
{
    const RealCase cases[] = {
        {"empty", "", 0_r},
        {"plus alone", "+", 0_r},
        {"minus alone is negative zero", "-", -0_r},
        {"point alone", ".", 0_r},
        {"minus and point", "-.", -0_r},
        {"no digit after the sign", "+-3", 0_r},
        {"negative zero", "-0", -0_r},
        {"one tenth, nearest extended", "0.1", 0.1_r},
        {"exact", "12.5", 12.5_r},
        {"plus sign", "+8", 8_r},
        {"leading point", ".5", 0.5_r},
        {"trailing point", "5.", 5_r},
        {"negative with decimals", "-7.25", -7.25_r},
        {"comma ends it", "1,5", 1_r},
        {"second point ends it", "1.2.3", 1.2_r},
        {"second sign ends it", "1+2", 1_r},
        {"minus after digits ends it", "1-2", 1_r},
        {"slash ends it", "1/2", 1_r},
        {"no exponent is read", "3e5", 3_r},
        {"no hexadecimal is read", "0x10", 0_r},
        {"no infinity is read", "inf", 0_r},
        {"no nan is read", "nan", 0_r},
        {"a leading blank is no part of the form", " 5", 0_r},
        {"18 significant digits", "123456789012345678", 123456789012345678_r},
        {"27 decimals", "0.123456789012345678901234567", 0.123456789012345678901234567_r},
        {"tiny", "0.000000000000000000000000001", 1e-27_r},
        {"a line of digits", hundred_ones.c_str(), hundred_ones_value},
        {"no more than a line is read", hundred_and_five_ones.c_str(), hundred_ones_value},
    };
    for (const RealCase& c : cases) {
        SCOPED_TRACE(c.name);
        expect_same(text_to_real(c.text), c.want, "value");
    }
}

TEST(ParseRealFraction, Table)
{
    const RealCase cases[] = {
        {"no slash", "6", 6_r},
        {"quarter", "1/4", 0.25_r},
        {"negative numerator", "-1/4", -0.25_r},
        {"extended quotient", "1/3", third},
        {"decimal denominator", "1/2.5", 1_r / 2.5_r},
        {"empty numerator", "/2", 0_r},
        {"minus numerator keeps its sign", "-/2", -0_r},
        {"a further slash ends the denominator", "3/4/5", 0.75_r},
        {"comma in the denominator", "3/4,9", 0.75_r},
    };
    for (const RealCase& c : cases) {
        SCOPED_TRACE(c.name);
        expect_same(parse_real_fraction(c.text), c.want, "value");
    }
}

struct ParseCase {
    const char* name;
    std::string text;
    Real re, im;
};

TEST(ComplexParse, Table)
{
    const ParseCase cases[] = {
        {"one real piece", "3", 3_r, 0_r},
        {"split at the minus", "3-2i", 3_r, -2_r},
        {"the leading sign is no split", "-3+2i", -3_r, 2_r},
        {"parts in either order", "2i-3", -3_r, 2_r},
        {"blanks inside are dropped", "3 - 2 i", 3_r, -2_r},
        {"completion to 1", "i", 0_r, 1_r},
        {"completion to -1", "-i", 0_r, -1_r},
        {"second piece completed to -1", "1-i", 1_r, -1_r},
        {"leading blank skipped", " 4", 4_r, 0_r},
        {"empty text", "", 0_r, 0_r},
        {"text of blanks", "    ", 0_r, 0_r},
        {"two extended quotients", "1/3+2/3i", third, two_thirds},
        {"fraction in the imaginary part", "1/2i", 0_r, 0.5_r},
        {"empty numerator", "i/2", 0_r, 0_r},
        {"the e is dropped", "1e5", 15_r, 0_r},
        {"second real piece replaces the first", "2.5e-3", -3_r, 0_r},
        {"each conversion stops at its comma", "1,5+2,5i", 1_r, 2_r},
        {"two real pieces", "1+2", 2_r, 0_r},
        {"two imaginary pieces", "1i+2i", 0_r, 2_r},
        {"second piece stops at its second sign", "1+2i+3", 1_r, 2_r},
        {"the mark belongs to the whole second piece", "1-2+3i", 1_r, -2_r},
        {"no digit after the second piece's sign", "1+-2i", 1_r, 0_r},
        {"minus alone", "-", -0_r, 0_r},
        {"a tab is not skipped", "\t-3+2i", 0_r, -3_r},
        {"capital I", "I", 0_r, 1_r},
        {"plus i", "+i", 0_r, 1_r},
        {"the mark before the digits", "-6+i4", -6_r, 4_r},
        {"blanks around both pieces", " 1 - i", 1_r, -1_r},
        {"negative zero real part", "-0+2i", -0_r, 2_r},
        {"negative zero imaginary part", "5-0i", 5_r, -0_r},
        {"utf-8 letters are dropped", "3\xc3\xa9+2\xe2\x82\xaci", 3_r, 2_r},
        {"code page letters are dropped", "\x87""3\xa0""-\x83""i", 3_r, -1_r},
        {"control characters are dropped", "\x01""7\x1b[2J", 72_r, 0_r},
        {"a line of digits", hundred_ones, hundred_ones_value, 0_r},
        {"no more than a line is read", hundred_ones + "+5i", hundred_ones_value, 0_r},
        // The common shapes, and their neighbours that the general reading takes.
        {"both parts negative zero", "-0-0i", -0_r, -0_r},
        {"negative zero over a number", "-0/7-0/3i", -0_r, -0_r},
        {"capital I after a fraction", "2-3/4I", 2_r, -0.75_r},
        {"the mark first, then the real part", "5i-3", -3_r, 5_r},
        {"18 digits", "-999999999999999999i", 0_r, -999999999999999999_r},
        {"19 digits, above 2^63", "9999999999999999999", 9999999999999999999_r, 0_r},
        {"20 digits, nearest extended", "99999999999999999999/1", 99999999999999999999.0_r, 0_r},
        {"19-digit denominator", "1/9999999999999999999i", 0_r, 1_r / 9999999999999999999_r},
        {"a mark amid the first piece's digits", "2i5-1", -1_r, 25_r},
        {"a mark amid the second piece's digits", "1+2i5", 1_r, 25_r},
        {"points in both pieces", "12.5-0.25i", 12.5_r, -0.25_r},
        {"a blank before the mark", "1+2 i", 1_r, 2_r},
        {"a piece cut at the line's 100th character",
         std::string(80, ' ') + "7/4+12345678901234567i", 1234567890123456_r, 0_r},
        {"a number cut at the line's 100th character", std::string(90, ' ') + "12345678901",
         1234567890_r, 0_r},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.name);
        Complex z = complex_parse(c.text.c_str());
        expect_same(z.re, c.re, "re");
        expect_same(z.im, c.im, "im");
    }
}

// A number of 1 to 20 digits; the first is never 0 where nonzero says so.
std::string random_digits(std::mt19937& gen, bool nonzero)
{
    std::uniform_int_distribution<int> count(1, 20);
    std::uniform_int_distribution<int> digit(0, 9);
    std::string d;
    for (int k = count(gen); k > 0; k--)
        d += static_cast<char>('0' + digit(gen));
    if (nonzero && d[0] == '0')
        d[0] = '1';
    return d;
}

// A piece of a sign or none, digits, a fraction or none, a mark or none.
std::string random_piece(std::mt19937& gen, const char* signs)
{
    std::uniform_int_distribution<int> coin(0, 1);
    std::uniform_int_distribution<size_t> sign(0, strlen(signs) - 1);
    char s = signs[sign(gen)];
    std::string piece = s == ' ' ? "" : std::string(1, s);
    piece += random_digits(gen, false);
    if (coin(gen) == 1)
        piece += "/" + random_digits(gen, true);
    if (coin(gen) == 1)
        piece += coin(gen) == 1 ? "i" : "I";
    return piece;
}

// Lines of the common shape are read as the same lines with a blank at the
// end of each piece, which the general reading takes: the same bits.
TEST(ComplexParse, CommonShapesAgreeWithTheGeneralReading)
{
    std::mt19937 gen(4242);
    std::uniform_int_distribution<int> coin(0, 1);
    for (int round = 0; round < 4000; round++) {
        std::string first = random_piece(gen, " +-");
        std::string second = coin(gen) == 1 ? random_piece(gen, "+-") : "";
        std::string plain = first + second;
        std::string general = first + " " + second + (second.empty() ? "" : " ");
        SCOPED_TRACE(plain);
        expect_same(complex_parse(plain.c_str()), complex_parse(general.c_str()), "value");
    }
}

struct StopCase {
    const char* name;
    const char* text;
    const char* message;
};

TEST(ComplexParseDeathTest, ZeroDenominatorIsTheFloatingPointStop)
{
    const StopCase cases[] = {
        {"one over zero", "1/0", "Floating point error: Divide by 0\\.\n"},
        {"the minus leaves an empty denominator", "1/-2", "Floating point error: Divide by 0\\.\n"},
        {"point alone as denominator", "1/.", "Floating point error: Divide by 0\\.\n"},
        {"in the second piece", "3+2/0i", "Floating point error: Divide by 0\\.\n"},
        {"zero over zero", "0/0", "Floating point error: Domain\\.\n"},
        {"slash alone", "/", "Floating point error: Domain\\.\n"},
        {"negative zero over zero", "-/", "Floating point error: Domain\\.\n"},
        {"an empty denominator", "7/", "Floating point error: Divide by 0\\.\n"},
        {"zero over an empty denominator", "0/+5", "Floating point error: Domain\\.\n"},
        {"negative zero over zero, imaginary", "-0/0i", "Floating point error: Domain\\.\n"},
        // The first piece stops before the second is read, whichever way
        // each is read.
        {"divide, then domain", "1/0+0/0", "Floating point error: Divide by 0\\.\n"},
        {"domain, then divide", "0/0i-1/0", "Floating point error: Domain\\.\n"},
        {"divide, then domain after a blank", "1/0 +0/0",
         "Floating point error: Divide by 0\\.\n"},
        {"domain, then divide before a blank", "0/0-1/0 ", "Floating point error: Domain\\.\n"},
        // Texts past 19 digits or 27 places are read by the library with the
        // traps held; the division right after it still stops.
        {"after a numerator of 21 digits", "1.00000000000000000001/0",
         "Floating point error: Divide by 0\\.\n"},
        {"right after a denominator of 28 places", "1/0.0000000000000000000000000000",
         "Floating point error: Divide by 0\\.\n"},
        {"zero of 28 places over zero of 28 places",
         "0.0000000000000000000000000000/0.0000000000000000000000000000",
         "Floating point error: Domain\\.\n"},
    };
    for (const StopCase& c : cases)
        EXPECT_EXIT(complex_parse(c.text), ::testing::ExitedWithCode(1), c.message) << c.name;
}

struct FormatCase {
    const char* name;
    Complex z;
    int16_t precision;
    const char* want;
};

// The text and the length the writer gives back; no text passes 99 characters.
void expect_format(const FormatCase& c)
{
    char out[complex_text_size];
    int16_t n = complex_format(c.z, out, c.precision);
    EXPECT_STREQ(out, c.want) << c.name;
    EXPECT_EQ(n, static_cast<int16_t>(strlen(c.want))) << c.name;
    EXPECT_LE(n, 99) << c.name;
}

TEST(ComplexFormat, Table)
{
    const FormatCase cases[] = {
        {"whole", Complex{3_r, 0_r}, 4, "3"},
        {"zero", Complex{0_r, 0_r}, 4, "0"},
        {"negative zero", Complex{-0_r, 0_r}, 4, "-0"},
        {"not whole", Complex{2.5_r, 0_r}, 4, "2.5000"},
        {"rounds up to one", Complex{0.99999_r, 0_r}, 4, "1.0000"},
        {"negative that rounds to zero", Complex{-0.00001_r, 0_r}, 4, "-0.0000"},
        {"one plus i", Complex{1_r, 1_r}, 4, "1+i"},
        {"one minus i", Complex{1_r, -1_r}, 4, "1-i"},
        {"i", Complex{0_r, 1_r}, 4, "i"},
        {"minus i", Complex{0_r, -1_r}, 4, "-i"},
        {"whole imaginary", Complex{0_r, 2_r}, 4, "2i"},
        {"negative imaginary", Complex{0_r, -2.5_r}, 4, "-2.5000i"},
        {"both whole", Complex{-3_r, 4_r}, 4, "-3+4i"},
        {"both not whole", Complex{1.5_r, -0.25_r}, 4, "1.5000-0.2500i"},
        {"thirds", Complex{third, two_thirds}, 4, "0.3333+0.6667i"},
        {"imaginary rounds to zero", Complex{3_r, 0.00001_r}, 4, "3+0.0000i"},
        {"real rounds to zero", Complex{0.00001_r, 2_r}, 4, "0.0000+2i"},
        {"negative zero imaginary is zero", Complex{1_r, -0_r}, 4, "1"},
        {"negative zero real part is left out", Complex{-0_r, 1_r}, 4, "i"},
        {"minus one minus i", Complex{-1_r, -1_r}, 4, "-1-i"},
        {"negative imaginary that rounds to zero", Complex{0_r, -0.00001_r}, 4, "-0.0000i"},
        {"an extended value off the doubles is not whole", Complex{2_r + pow2(-60), 0_r}, 4,
         "2.0000"},
        {"the imaginary part from its double rounding: 1", Complex{0_r, 1_r + pow2(-60)}, 4, "i"},
        {"the imaginary part from its double rounding: 2", Complex{0_r, -2_r - pow2(-60)}, 4,
         "-2i"},
        {"whole double", Complex{7e18_r, 0_r}, 4, "7000000000000000000"},
        {"whole but off the doubles", Complex{-2e24_r, 0_r}, 4, "-2000000000000000000000000.0000"},
        {"ties to even down", Complex{0.125_r, 0_r}, 2, "0.12"},
        {"ties to even up", Complex{0.375_r, 0_r}, 2, "0.38"},
        {"no decimals", Complex{third, 0_r}, 0, "0"},
        {"no decimals, tie to even", Complex{2.5_r, 0_r}, 0, "2"},
        {"precision above 10 writes 10", Complex{third, 0_r}, 12, "0.3333333333"},
        {"negative precision writes none", Complex{third, 0_r}, -1, "0"},
        // The whole test, for either sign, on both sides of 2^52, from where
        // every double is whole.
        {"negative half is not whole", Complex{-0.5_r, 0_r}, 4, "-0.5000"},
        {"negative and a half is not whole", Complex{-4.5_r, 0_r}, 4, "-4.5000"},
        {"negative whole", Complex{-7_r, 0_r}, 4, "-7"},
        {"last half below 2^52", Complex{-(pow2(52) - 0.5_r), 0_r}, 4, "-4503599627370495.5000"},
        {"2^52 is whole", Complex{pow2(52), 0_r}, 4, "4503599627370496"},
        {"a double above 2^52 is whole", Complex{-(pow2(52) + 2_r), 0_r}, 4, "-4503599627370498"},
        {"a negative imaginary half", Complex{1_r, -1.5_r}, 4, "1-1.5000i"},
    };
    for (const FormatCase& c : cases)
        expect_format(c);
}

// From 10^36 up a part is written with an exponent, whole or not.
TEST(ComplexFormat, ExponentFromTenToThe36)
{
    // Nearest extended values on either side of 10^36; 1e36 is the lower one.
    const Real below = 999999999999999999978714485678407680.0_r;
    const Real above = 1000000000000000000050772079716335616.0_r;
    // The largest double below 10^36.
    const Real double_below = 999999999999999894846684784341549056.0_r;
    const FormatCase cases[] = {
        {"real part", Complex{1e40_r, 0_r}, 4, "1.0000E+40"},
        {"negative real part", Complex{-9.9999e99_r, 0_r}, 4, "-9.9999E+99"},
        {"imaginary part", Complex{0_r, 1e40_r}, 4, "1.0000E+40i"},
        {"negative imaginary part", Complex{0_r, -1e40_r}, 4, "-1.0000E+40i"},
        {"after a real part", Complex{2_r, -1e40_r}, 4, "2-1.0000E+40i"},
        {"both parts", Complex{1e40_r, 1e40_r}, 4, "1.0000E+40+1.0000E+40i"},
        {"first extended value from 10^36", Complex{above, 0_r}, 4, "1.0000E+36"},
        {"last extended value below 10^36", Complex{below, 0_r}, 4,
         "999999999999999999978714485678407680.0000"},
        {"1e36 rounds below 10^36", Complex{-1e36_r, 0_r}, 4,
         "-999999999999999999978714485678407680.0000"},
        {"its double rounding is above 10^36", Complex{0_r, 1e36_r}, 4, "1.0000E+36i"},
        {"largest double below 10^36 is whole", Complex{0_r, -double_below}, 4,
         "-999999999999999894846684784341549056i"},
        {"longest texts below 10^36", Complex{-below, -double_below}, 10,
         "-999999999999999999978714485678407680.0000000000-999999999999999894846684784341549056i"},
        {"exponent with the largest precision", Complex{-1e99_r, -1e99_r}, 32767,
         "-1.0000000000E+99-1.0000000000E+99i"},
    };
    for (const FormatCase& c : cases)
        expect_format(c);
}

// The rounding to a double for the whole test stops from about 1.8e308,
// also right after the other part was written, by the library with the
// traps held (from 2^63 up) or from its bits.
TEST(ComplexFormatDeathTest, PartBeyondTheDoublesIsTheOverflowStop)
{
    const Complex cases[] = {
        Complex{1e309_r, 0_r},
        Complex{0_r, -1e309_r},
        Complex{1e40_r, 1e309_r},           // after an exponent text
        Complex{pow2(63) + 0.5_r, -1e309_r}, // after a fixed text from the library
        Complex{1.5_r, 1.8e308_r},          // after a fixed text from the bits
    };
    for (const Complex& z : cases) {
        char out[complex_text_size];
        EXPECT_EXIT(complex_format(z, out, 4), ::testing::ExitedWithCode(1),
                    "Floating point error: Overflow\\.\n")
            << show(z.re);
    }
}

// An encoding the x87 rejects, a nonzero exponent without the integer bit,
// is the invalid operation's stop where the part is first compared or
// rounded, as any value of its exponent would be written from the bits.
TEST(ComplexFormatDeathTest, UnnormalPartIsTheDomainStop)
{
    const Real unnormal_one = real_bits(0x4000000000000000, 0x3FFF);
    const Real unnormal_tiny = real_bits(0x0000000000000001, 0x3FFF - 1000);
    const Complex cases[] = {
        Complex{unnormal_one, 0_r},
        Complex{0_r, unnormal_one},
        Complex{1.5_r, -unnormal_one},
        Complex{unnormal_tiny, 1_r},
        Complex{-unnormal_tiny, -unnormal_tiny},
    };
    for (const Complex& z : cases) {
        char out[complex_text_size];
        EXPECT_EXIT(complex_format(z, out, 4), ::testing::ExitedWithCode(1),
                    "Floating point error: Domain\\.\n")
            << show(z);
    }
}

// Texts of values exact in 4 decimals read back to the same value.
TEST(ComplexFormat, RoundTripThroughTheReader)
{
    // The imaginary part is written from its double rounding, so only
    // doubles come back; the real part may be any extended value.
    const Real doubles[] = {0_r, 1_r, -1_r, 2.5_r, -3.25_r, 0.0625_r, -0.5_r,
                                   1234.5_r, 7e18_r, -9.0e15_r};
    std::vector<Real> reals(std::begin(doubles), std::end(doubles));
    reals.push_back(1e30_r);
    reals.push_back(pow2(60) + 1_r);
    for (Real re : reals) {
        for (Real im : doubles) {
            char out[complex_text_size];
            complex_format(Complex{re, im}, out, 4);
            Complex z = complex_parse(out);
            SCOPED_TRACE(out);
            expect_same(z.re, re, "re");
            expect_same(z.im, im, "im");
        }
    }
}

// The C library on the x87 format is the reference for the writer's texts;
// the software type is held to it through the bits.
#if defined(RAIZ_X86)
#if defined(RAIZ_SOFT_REAL)
long double native(Real x)
{
    return native_of(x);
}
#else
long double native(Real x)
{
    return x;
}
#endif

// A part as its rules say, with snprintf and the x87 itself: whole when
// equal to the floor of its double rounding in extended precision, with an
// exponent from 10^36 up.
std::string library_part(long double r, int16_t d)
{
    const long double exponent_from = native(real_bits(0xC097CE7BC90715B4, 0x4076));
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
    long double re = native(z.re);
    long double im = native(z.im);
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
#endif

std::string listed(std::vector<Complex> highest_first, int16_t width)
{
    std::vector<Complex> coef(highest_first.rbegin(), highest_first.rend());
    Polynomial p = {static_cast<int16_t>(coef.size() - 1), coef.data()};
    testing::internal::CaptureStdout();
    poly_list(p, width, 4);
    return testing::internal::GetCapturedStdout();
}

// A 77-character text (40 + "-" + 35 + "i") and a 76-character one; the
// imaginary magnitudes are doubles, the real part is not.
const Complex text_77 = Complex{pow2(116) + pow2(60), -(pow2(116) + pow2(60))};
const char text_77_digits[] =
    "83076749736557243209409445874368512.0000-83076749736557242056487941267521536i";
const Complex text_76 = Complex{pow2(116) + pow2(60), -pow2(110)};
const char text_76_digits[] =
    "83076749736557243209409445874368512.0000-1298074214633706907132624082305024i";

struct ListCase {
    const char* name;
    std::vector<Complex> coef;
    std::string want;
};

TEST(PolyList, Width78)
{
    const Complex t14 = Complex{2.5_r, 3.25_r}; // "2.5000+3.2500i", 14 characters
    const std::string item = "  2.5000+3.2500i";
    const ListCase cases[] = {
        {"degree 2",
         {Complex{1_r, 0_r}, Complex{-3_r, 2_r}, Complex{2.5_r, 0_r}},
         "  1  -3+2i  2.5000"},
        {"degree 0", {Complex{0_r, -1_r}}, "  -i"},
        {"four 14-character texts fit", {t14, t14, t14, t14}, item + item + item + item},
        {"the fifth wraps", {t14, t14, t14, t14, t14}, item + item + item + item + "\n" + item},
        {"the count restarts at 16, so the next line holds four again",
         {t14, t14, t14, t14, t14, t14, t14, t14, t14},
         item + item + item + item + "\n" + item + item + item + item + "\n" + item},
        {"a first text of 76 characters fits", {text_76}, std::string("  ") + text_76_digits},
        {"a first text of 77 characters is preceded by a line feed",
         {text_77},
         std::string("\n  ") + text_77_digits},
        {"after a long text the count restarts at its length",
         {text_77, Complex{1_r, 0_r}},
         std::string("\n  ") + text_77_digits + "\n  1"},
    };
    for (const ListCase& c : cases)
        EXPECT_EQ(listed(c.coef, 78), c.want) << c.name;
}

// Rows are formed in a buffer of 4096 bytes; a row that outgrows it, at a
// width far past the screen's, still comes out whole and in order.
TEST(PolyList, RowsLongerThanTheRowBuffer)
{
    const Complex t14 = Complex{2.5_r, 3.25_r};
    const std::string item = "  2.5000+3.2500i";
    // 16 bytes an item: 256 of them fill the buffer exactly.
    for (size_t count : {255u, 256u, 257u, 513u, 2047u, 2048u, 2049u}) {
        std::vector<Complex> coef(count, t14);
        std::string want;
        for (size_t k = 0; k < count; k++)
            want += (k > 0 && k % 2047 == 0 ? "\n" : "") + item;
        EXPECT_EQ(listed(coef, 32767), want) << count << " items";
    }
}

// Every write(2) that body makes to an unbuffered standard output, in a
// child, each kept apart: a packet socket keeps the writes' boundaries.
std::vector<std::string> writes_of(const std::function<void()>& body)
{
    int sv[2];
    EXPECT_EQ(socketpair(AF_UNIX, SOCK_SEQPACKET, 0, sv), 0);
    fflush(stdout);
    pid_t pid = fork();
    if (pid == 0) {
        close(sv[0]);
        dup2(sv[1], STDOUT_FILENO);
        setvbuf(stdout, nullptr, _IONBF, 0);
        body();
        _exit(0);
    }
    close(sv[1]);
    std::vector<std::string> writes;
    char packet[65536];
    ssize_t n;
    while ((n = recv(sv[0], packet, sizeof packet, 0)) > 0)
        writes.emplace_back(packet, static_cast<size_t>(n));
    close(sv[0]);
    waitpid(pid, nullptr, 0);
    return writes;
}

// The rows of a listing: each starts at the line feed that opens it.
std::vector<std::string> rows_of(const std::string& listing)
{
    std::vector<std::string> rows;
    size_t start = 0;
    while (start < listing.size()) {
        size_t end = listing.find('\n', start + 1);
        end = end == std::string::npos ? listing.size() : end;
        rows.push_back(listing.substr(start, end - start));
        start = end;
    }
    return rows;
}

// Each row of the listing is one write, whether the listing forms its texts
// as it goes or lists the texts held from the file's writing; both give
// the same bytes.
TEST(PolyList, EachRowOneWriteAlsoFromHeldTexts)
{
    const Complex t14 = Complex{2.5_r, 3.25_r};
    const std::vector<std::vector<Complex>> polys = {
        {Complex{1_r, 0_r}, Complex{-3_r, 2_r}, Complex{2.5_r, 0_r}},
        std::vector<Complex>(9, t14),
        {text_77, Complex{1_r, 0_r}, text_76, Complex{0_r, -1_r}},
        std::vector<Complex>(1000, Complex{-1_r / 3_r, 0.125_r}),
    };
    for (const std::vector<Complex>& highest_first : polys) {
        std::vector<Complex> coef(highest_first.rbegin(), highest_first.rend());
        Polynomial p = {static_cast<int16_t>(coef.size() - 1), coef.data()};
        std::string want = listed(highest_first, 78);
        std::vector<std::string> rows = rows_of(want);
        EXPECT_EQ(writes_of([&] { poly_list(p, 78, 4); }), rows) << coef.size();
        EXPECT_EQ(writes_of([&] {
                      HeldListing held;
                      if (!listing_hold(held, p.degree + 1, 78))
                          return;
                      for (int16_t i = p.degree; i >= 0; i--) {
                          char t[complex_text_size];
                          listing_add(held, t, complex_format(p.coef[i], t, 4));
                      }
                      listing_write(held);
                      listing_release(held);
                  }),
                  rows)
            << coef.size();
    }
}

TEST(PolyList, WholeLinesThroughReaderAndWriter)
{
    struct Run {
        const char* name;
        std::vector<const char*> lines;
        std::string want;
    };
    const Run runs[] = {
        {"notation mix", {"2i-3", " 1 - i", "i/2", "1/2i"}, "  -3+2i  1-i  0  0.5000i"},
        {"whole test on the doubles",
         {"1", "-2000000000000000000000000", "-19", "33.508611", "18", "7000000000000000000",
          "-9000000000000000", "-19", "-6+i4"},
         "  1  -2000000000000000000000000.0000  -19  33.5086  18  7000000000000000000\n"
         "  -9000000000000000  -19  -6+4i"},
        {"two texts of 33 characters a line",
         {"1000000000.25-10000000000.5i", "1000000001.25-10000000001.5i",
          "1000000002.25-10000000002.5i", "1000000003.25-10000000003.5i",
          "1000000004.25-10000000004.5i"},
         "  1000000000.2500-10000000000.5000i  1000000001.2500-10000000001.5000i\n"
         "  1000000002.2500-10000000002.5000i  1000000003.2500-10000000003.5000i\n"
         "  1000000004.2500-10000000004.5000i"},
    };
    for (const Run& r : runs) {
        std::vector<Complex> coef;
        for (const char* line : r.lines)
            coef.push_back(complex_parse(line));
        EXPECT_EQ(listed(coef, 78), r.want) << r.name;
    }
}

struct SaveCase {
    const char* name;
    std::vector<Complex> coef; // highest power first
    std::string want;
};

TEST(PolySave, FileBytes)
{
    const SaveCase cases[] = {
        {"degree 2",
         {Complex{1_r, 0_r}, Complex{-3_r, 2_r}, Complex{2.5_r, 0_r}},
         "1 -3+2i 2.5000 "},
        {"degree 0", {Complex{0_r, -1_r}}, "-i "},
    };
    for (const SaveCase& c : cases) {
        std::string dir = make_temp_dir("raiz-text");
        std::string path = dir + "/ULTIMA.DAT";
        std::vector<Complex> coef(c.coef.rbegin(), c.coef.rend());
        Polynomial p = {static_cast<int16_t>(coef.size() - 1), coef.data()};
        EXPECT_EQ(poly_save(path.c_str(), p, 4), 1) << c.name;
        EXPECT_EQ(read_file(path), c.want) << c.name;
        remove_tree(dir);
    }
}

TEST(PolySave, ReplacesAnExistingFile)
{
    std::string dir = make_temp_dir("raiz-text");
    std::string path = dir + "/ULTIMA.DAT";
    FILE* old = fopen(path.c_str(), "w");
    ASSERT_NE(old, nullptr);
    fputs("an older and much longer content\n", old);
    fclose(old);

    Complex coef[] = {Complex{0_r, -1_r}};
    EXPECT_EQ(poly_save(path.c_str(), {0, coef}, 4), 1);
    EXPECT_EQ(read_file(path), "-i ");
    remove_tree(dir);
}

TEST(PolySave, DirectoryInTheWayReturnsZeroAndWritesNothing)
{
    std::string dir = make_temp_dir("raiz-text");
    std::string path = dir + "/ULTIMA.DAT";
    ASSERT_EQ(mkdir(path.c_str(), 0700), 0);

    Complex coef[] = {Complex{2.5_r, 0_r}, Complex{-3_r, 2_r}, Complex{1_r, 0_r}};
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    int16_t result = poly_save(path.c_str(), {2, coef}, 4);
    std::string out = testing::internal::GetCapturedStdout();
    std::string err = testing::internal::GetCapturedStderr();

    EXPECT_EQ(result, 0);
    EXPECT_EQ(out, "");
    EXPECT_EQ(err, "");
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(rmdir(path.c_str()), 0) << "the directory in the way must stay empty";
    remove_tree(dir);
}

} // namespace
