// The writer's texts: the table of notations and precisions, the exponent
// from 10^36 up, the stops on parts it cannot write, and the round trip
// through the reader.

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "text/format.hpp"
#include "text/parse.hpp"
#include "support/exact.hpp"
#include "support/interface.hpp"
#include "support/real_literal.hpp"

namespace {

const Real third = 1_r / 3_r;
const Real two_thirds = 2_r / 3_r;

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
    const Real below = below_ten_to_36;
    const Real above = ten_to_36_up;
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
                    pattern_of(fp_overflow))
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
                    pattern_of(fp_domain))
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

} // namespace
