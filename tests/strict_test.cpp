// The strict reader: what it reads and its exact values, where it ends
// inside a longer text, and what it refuses, at which character.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "text/strict.hpp"
#include "support/real_literal.hpp"
#include "support/same.hpp"

namespace {

// The length goes along with the bytes, so a zero byte or a blank at the end of text reaches the
// reader as part of the line.
StrictRead line(const std::string& text)
{
    return strict_line(text.data(), static_cast<int32_t>(text.size()));
}

// A line that must be read whole, with both of its parts. A part that the text leaves out is
// expected as +0, so a case fails when a sign strays from one part into the other.
struct ReadCase {
    const char* text;
    Real re;
    Real im;
};

TEST(StrictLine, ReadsTheNotationCorrectlyRounded)
{
    // These are the 64-bit values nearest to 1/3 and 2/3, both a little above the fraction. They
    // are written with far more than 21 digits so that the literal itself adds no rounding of its
    // own.
    const Real third = 0.333333333333333333342368351437379203947_r;
    const Real two_thirds = 0.666666666666666666684736702874758407895_r;
    // Among the less obvious cases, 10^27 = 5^27 * 2^27 is the last power of ten that 64 bits hold
    // exactly, as 5^27 is below 2^63 and 5^28 is above 2^64, so 1e28 has to be rounded. A fraction
    // is rounded once, which makes 1/10 the same value as 0.1. In the last case neither side fits
    // the format, yet the exponents differ by 9 and the quotient is 1e9, so the range may be
    // checked only on the quotient.
    const ReadCase cases[] = {
        {"3", 3_r, 0_r},
        {"-2.5", -2.5_r, 0_r},
        {"+7", 7_r, 0_r},
        {"3-2i", 3_r, -2_r},
        {"-3+2i", -3_r, 2_r},
        {"2i-3", -3_r, 2_r},
        {"3 - 2 i", 3_r, -2_r},
        {"  - 3  +  2i  ", -3_r, 2_r},
        {"\t4\t", 4_r, 0_r},
        {"i", 0_r, 1_r},
        {"-i", 0_r, -1_r},
        {"+I", 0_r, 1_r},
        {"1-i", 1_r, -1_r},
        {"i-3", -3_r, 1_r},
        {"1/3+2/3i", third, two_thirds},
        {"1/2i", 0_r, 0.5_r},
        {"1,5", 1.5_r, 0_r},
        {"1,5+2,5i", 1.5_r, 2.5_r},
        {"5.", 5_r, 0_r},
        {".5", 0.5_r, 0_r},
        {",25", 0.25_r, 0_r},
        {"0.1", 0.1_r, 0_r},
        {"1/10", 0.1_r, 0_r},
        {"1e-3", 1e-3_r, 0_r},
        {"2.5E+2", 250_r, 0_r},
        {"2,5e2i", 0_r, 250_r},
        {"1e27", 1e27_r, 0_r},
        {"1e28", 1e28_r, 0_r},
        {"123456789012345678901234567890", 123456789012345678901234567890.0_r, 0_r},
        {"0.000000000000000000000000000001", 1e-30_r, 0_r},
        {"00012.500", 12.5_r, 0_r},
        {"1e-3/4e2", 2.5e-6_r, 0_r},
        {"-0", -real_zero, 0_r},
        {"0-0i", 0_r, -real_zero},
        {"1e-5000", 0_r, 0_r},
        {"-1e-99999999999999999999", -real_zero, 0_r},
        {"0e99999999999999999999", 0_r, 0_r},
        {"1e999999999999999/1e999999999999990", 1e9_r, 0_r},
    };
    // EXPECT rather than ASSERT lets the remaining cases run after a failure, and the text printed
    // with it tells which case it was.
    for (const ReadCase& c : cases) {
        StrictRead r = line(c.text);
        EXPECT_EQ(r.status, StrictStatus::read) << c.text;
        EXPECT_TRUE(same(r.value.re, c.re)) << c.text;
        EXPECT_TRUE(same(r.value.im, c.im)) << c.text;
    }
}

// The ends of the range: the largest finite value, the smallest subnormal
// and the roundings at either side of them.
TEST(StrictLine, EndsOfTheRange)
{
    // The smallest subnormal is 2^-16445, about 3.645e-4951, and half of it is about 1.823e-4951.
    // So 2e-4951 rounds up to it and 1.8e-4951 rounds down to zero, which still counts as read:
    // underflow is no refusal. The last case is the smallest normal value, with exponent field 1
    // and the sign bit set in 0x8001.
    const ReadCase cases[] = {
        {"1.18973149535723176502e4932", real_bits(0xFFFFFFFFFFFFFFFF, 0x7FFE), 0_r},
        {"3.6451995318824746025e-4951", real_bits(1, 0), 0_r},
        {"2e-4951", real_bits(1, 0), 0_r},
        {"1.8e-4951", 0_r, 0_r},
        {"-3.3621031431120935063e-4932i", 0_r, real_bits(0x8000000000000000, 0x8001)},
    };
    for (const ReadCase& c : cases) {
        StrictRead r = line(c.text);
        EXPECT_EQ(r.status, StrictStatus::read) << c.text;
        EXPECT_TRUE(same(r.value.re, c.re)) << c.text;
        EXPECT_TRUE(same(r.value.im, c.im)) << c.text;
    }
}

// A line that must not be read, with the reason and the place. The name is what a failure prints,
// since some of the texts are empty or hold bytes that do not show.
struct RefusedCase {
    const char* name;
    const char* text;
    StrictStatus status;
    int32_t refused; // the first character not understood (byte index)
};

TEST(StrictLine, RefusesWhatItCannotRead)
{
    // A second part of the same kind is given back whole, so "1+2" is refused at its plus, index
    // 1. With a stray letter behind it, as in "1+2j", the refusal moves to that letter, where the
    // mark i could have stood. Indices count bytes: the superscript takes two, the typographic
    // minus three. For the statuses other than refused the index is the length of the text, as 3
    // for "1/0", because the value is judged only after all of it has been understood.
    const RefusedCase cases[] = {
        {"a variable", "2x", StrictStatus::refused, 1},
        {"a power", "2^3", StrictStatus::refused, 1},
        {"j for i", "1+2j", StrictStatus::refused, 3},
        {"a variable after a second real part", "1-2x", StrictStatus::refused, 3},
        {"brackets", "(1+2i)", StrictStatus::refused, 0},
        {"a second number", "1 2", StrictStatus::refused, 2},
        {"two real parts", "1+2", StrictStatus::refused, 1},
        {"two imaginary parts", "1i+2i", StrictStatus::refused, 2},
        {"three parts", "1+2i+3", StrictStatus::refused, 4},
        {"two signs", "1+-2i", StrictStatus::refused, 2},
        {"the typographic minus", "\xe2\x88\x92" "1", StrictStatus::refused, 0},
        {"a superscript", "z\xc2\xb2", StrictStatus::refused, 0},
        {"a superscript after a number", "2\xc2\xb2", StrictStatus::refused, 1},
        {"two separators", "1.234,5", StrictStatus::refused, 5},
        {"two points", "1.5.3", StrictStatus::refused, 3},
        {"an exponent without digits", "1e", StrictStatus::refused, 2},
        {"an exponent's sign without digits", "1e+x", StrictStatus::refused, 3},
        {"a fraction without a denominator", "1/", StrictStatus::refused, 2},
        {"a second slash", "1/2/3", StrictStatus::refused, 3},
        {"a point alone", ".", StrictStatus::refused, 1},
        {"a sign alone", "-", StrictStatus::refused, 1},
        {"the mark before the digits", "i2", StrictStatus::refused, 1},
        {"a blank in the digits", "1 000", StrictStatus::refused, 2},
        {"a failed second part is reported where it failed", "1+2e", StrictStatus::refused, 4},
        {"a tab is a blank, a line feed is not", "1\n", StrictStatus::refused, 1},
        {"beyond the largest value", "1.18973149535723176508e4932", StrictStatus::out_of_range, 27},
        {"a quotient beyond it", "1/8e-4933", StrictStatus::out_of_range, 9},
        {"an exponent past every range", "1e99999999999999999999", StrictStatus::out_of_range, 22},
        {"a fraction with such an exponent", "1e99999999999999999/1e99999999999999990",
         StrictStatus::out_of_range, 39},
        {"a zero denominator", "1/0", StrictStatus::zero_denominator, 3},
        {"zero over zero", "0/0.0e5", StrictStatus::zero_denominator, 7},
        {"an empty line", "", StrictStatus::empty, 0},
        {"a line of blanks", " \t ", StrictStatus::empty, 3},
    };
    for (const RefusedCase& c : cases) {
        StrictRead r = line(c.text);
        EXPECT_EQ(r.status, c.status) << c.name;
        EXPECT_EQ(r.refused, c.refused) << c.name;
    }
}

// The length 2 must be given to the string: built from the bare literal it would end at the zero
// byte, and the reader would see a plain "1".
TEST(StrictLine, RefusesAZeroByte)
{
    StrictRead r = line(std::string("1\0", 2));
    EXPECT_EQ(r.status, StrictStatus::refused);
    EXPECT_EQ(r.refused, 1);
}

// A longer line is refused whole, never cut to what fits.
TEST(StrictLine, LongestLine)
{
    // Blanks count towards the limit: this line is exactly strict_line_max bytes, and one more
    // blank, which changes nothing in the value, makes it too long.
    std::string longest = "1" + std::string(strict_line_max - 1, ' ');
    EXPECT_EQ(line(longest).status, StrictStatus::read);
    EXPECT_EQ(line(longest + " ").status, StrictStatus::too_long);
    // All of these digits are leading zeros, so the limit on digits does not come into play and
    // only the length of the line is tested. Cut to fit, the longer line would pass as 0.
    std::string digits = "0." + std::string(strict_line_max - 2, '0');
    EXPECT_EQ(line(digits).status, StrictStatus::read);
    EXPECT_EQ(line(digits + "1").status, StrictStatus::too_long);
}

// A decimal keeps at most strict_digits_max digits after its leading zeros.
TEST(StrictNumber, MostDigits)
{
    // The three zeros in front are free, so the text holds three characters more than the digit
    // limit and is still read to its end.
    std::string most(strict_digits_max, '9');
    std::string text = "000" + most;
    StrictRead r = strict_number(text.data(), static_cast<int32_t>(text.size()), 0);
    EXPECT_EQ(r.status, StrictStatus::read);
    EXPECT_EQ(r.end, static_cast<int32_t>(text.size()));
    // One nine more is refused at its own index, the last of the text, instead of being dropped or
    // rounded away.
    text += "9";
    r = strict_number(text.data(), static_cast<int32_t>(text.size()), 0);
    EXPECT_EQ(r.status, StrictStatus::refused);
    EXPECT_EQ(r.refused, static_cast<int32_t>(text.size()) - 1);
}

// A number that starts inside a longer text. The parts re and im are compared only when the status
// is read.
struct WithinCase {
    const char* name;
    const char* text;
    // Where reading starts. The end is counted from the start of the text too, not from here:
    // "x=-4.5;" read from 2 ends at 6.
    int32_t at;
    int32_t end; // where the number ends, or where it was refused
    StrictStatus status;
    Real re;
    Real im;
};

// Within a longer text: where the number ends is where a caller goes on.
TEST(StrictNumber, EndsWhereTheNotationEnds)
{
    // What follows the number is no error here, unlike in a whole line. A second part is taken
    // only if its mark i is there: "1 + 2i x" ends at 6, while "1 + 2x" ends at 1, before the
    // blank and the sign, so the caller still finds the whole of " + 2x". Likewise the e of "2ex"
    // is left to the caller.
    const WithinCase cases[] = {
        {"a coefficient in brackets", "(1-2i)z^2", 1, 5, StrictStatus::read, 1_r, -2_r},
        {"before a blank and a variable", "2.5e-3 x^10", 0, 6, StrictStatus::read, 2.5e-3_r, 0_r},
        {"before a variable", "3z^2", 0, 1, StrictStatus::read, 3_r, 0_r},
        {"a second real part is left", "1 + 2x", 0, 1, StrictStatus::read, 1_r, 0_r},
        {"an imaginary part is taken", "1 + 2i x", 0, 6, StrictStatus::read, 1_r, 2_r},
        {"blanks after it are left", "7   ", 0, 1, StrictStatus::read, 7_r, 0_r},
        {"an e that starts no exponent", "2ex", 0, 1, StrictStatus::read, 2_r, 0_r},
        {"from the middle", "x=-4.5;", 2, 6, StrictStatus::read, -4.5_r, 0_r},
        {"nothing to read", "x1", 0, 0, StrictStatus::refused, 0_r, 0_r},
        {"a blank first is not skipped", " 1", 0, 0, StrictStatus::refused, 0_r, 0_r},
        {"at the end of the text", "1", 1, 1, StrictStatus::refused, 0_r, 0_r},
    };
    for (const WithinCase& c : cases) {
        StrictRead r = strict_number(c.text, static_cast<int32_t>(std::strlen(c.text)), c.at);
        EXPECT_EQ(r.status, c.status) << c.name;
        if (r.status == StrictStatus::read) {
            EXPECT_EQ(r.end, c.end) << c.name;
            EXPECT_TRUE(same(r.value.re, c.re)) << c.name;
            EXPECT_TRUE(same(r.value.im, c.im)) << c.name;
        } else {
            // For a refused case the table's end holds the index of the refusal.
            EXPECT_EQ(r.refused, c.end) << c.name;
        }
    }
}

// Only the n characters given are read, whatever follows them.
TEST(StrictNumber, ReadsNoFurtherThanN)
{
    // The digits go on past the three that are passed, so a reader that looked for the terminating
    // zero would return 12345.
    const char text[] = "12345";
    StrictRead r = strict_number(text, 3, 0);
    EXPECT_EQ(r.status, StrictStatus::read);
    EXPECT_EQ(r.end, 3);
    EXPECT_TRUE(same(r.value.re, 123_r));
}

} // namespace
