/*
 * Pins down, by exact results, how text becomes complex numbers and how numbers become text,
 * screen listings and file bytes. The reader's tables climb from character helpers through one
 * real number and one fraction to whole complex texts, so a failure low down also shows in the
 * simpler tables. Helpers capture a listing either as one string or as separate writes, which lets
 * row contents and row boundaries be checked apart. Tables of coefficients are stated highest
 * power first and reversed before use, because coef[i] belongs to power i. Inputs that must end
 * the process run in a child through EXPECT_EXIT, so the loops over them go on.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "text/file.hpp"
#include "text/format.hpp"
#include "text/listing.hpp"
#include "text/parse.hpp"
#include "support/exact.hpp"
#include "support/literal.hpp"
#include "support/files.hpp"

namespace {

// The quotient is taken in long double. Written as 1.0 / 3.0 it would be rounded to a double first
// and would differ from the extended result expected for "1/3".
const long double third = 1.0L / 3.0L;
const long double two_thirds = 2.0L / 3.0L;

// 100 ones: a whole line of digits, and the value nearest to it.
const std::string hundred_ones(100, '1');
// Five digits past the limit of 100. The expected value stays that of 100 ones; if all 105 digits
// were read the result would be about 1.1e104.
const std::string hundred_and_five_ones(105, '1');
const long double hundred_ones_value =
    1111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111.0L;

// The wanted result is a zero-based index, or -1 when the character is not found.
struct FindCase {
    const char* name;
    char ch;
    const char* text;
    int16_t want;
};

TEST(FindChar, Table)
{
    // Index and absence must stay distinct: "/2" gives 0, a valid position, while "123" gives -1.
    // Where char is signed, '\xe9' is negative, so both sides of the comparison have to be treated
    // alike for it to be found at index 3.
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
    // A plain strchr would report the terminating zero as a member of the set, since it searches
    // the terminator too. The case for '\0' wants 0 and rules that out.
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
    // Positions count from zero, so 1 to 3 of "abcdef" is "bcd". Taken as unsigned 16-bit numbers,
    // -1 is 65535 and -32768 is 32768; both lie past the six characters, so the copy ends at the
    // terminating zero. A start at or past that zero gives an empty text.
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
        // The filler makes a stray write visible. For "bcd" the terminating zero belongs in
        // dest[3], and dest[4] must still be 'x'. The longest wanted text has 6 characters, so the
        // byte checked is at most dest[7], inside the array.
        memset(dest, 'x', sizeof dest);
        copy_range(dest, src, c.start, c.end);
        EXPECT_STREQ(dest, c.want) << c.name;
        size_t n = strlen(c.want);
        EXPECT_EQ(dest[n + 1], 'x') << c.name << ": wrote past its terminating zero";
    }
}

// Shared by the tables for a plain number and for a fraction. Zeros are written with their sign,
// as -0.0L and 0.0L are different expectations here.
struct RealCase {
    const char* name;
    const char* text;
    long double want;
};

TEST(TextToReal, Table)
{
    // Several rows mark where the accepted form is narrower than strtold's, which would read "3e5"
    // as 300000, "0x10" as 16, and " 5" as 5. Here the conversion ends at the first character
    // outside sign, digits, one point, digits, and gives zero when no digit came before it. A lone
    // minus still leaves its sign on that zero.
    const RealCase cases[] = {
        {"empty", "", 0.0L},
        {"plus alone", "+", 0.0L},
        {"minus alone is negative zero", "-", -0.0L},
        {"point alone", ".", 0.0L},
        {"minus and point", "-.", -0.0L},
        {"no digit after the sign", "+-3", 0.0L},
        {"negative zero", "-0", -0.0L},
        {"one tenth, nearest extended", "0.1", 0.1L},
        {"exact", "12.5", 12.5L},
        {"plus sign", "+8", 8.0L},
        {"leading point", ".5", 0.5L},
        {"trailing point", "5.", 5.0L},
        {"negative with decimals", "-7.25", -7.25L},
        {"comma ends it", "1,5", 1.0L},
        {"second point ends it", "1.2.3", 1.2L},
        {"second sign ends it", "1+2", 1.0L},
        {"minus after digits ends it", "1-2", 1.0L},
        {"slash ends it", "1/2", 1.0L},
        {"no exponent is read", "3e5", 3.0L},
        {"no hexadecimal is read", "0x10", 0.0L},
        {"no infinity is read", "inf", 0.0L},
        {"no nan is read", "nan", 0.0L},
        {"a leading blank is no part of the form", " 5", 0.0L},
        {"18 significant digits", "123456789012345678", 123456789012345678.0L},
        {"27 decimals", "0.123456789012345678901234567", 0.123456789012345678901234567L},
        {"tiny", "0.000000000000000000000000001", 1e-27L},
        {"a line of digits", hundred_ones.c_str(), hundred_ones_value},
        {"no more than a line is read", hundred_and_five_ones.c_str(), hundred_ones_value},
    };
    for (const RealCase& c : cases) {
        // The comparison below is labelled just "value", so the trace is what ties a failure to
        // its row.
        SCOPED_TRACE(c.name);
        expect_same(text_to_real(c.text), real_of(c.want), "value");
    }
}

TEST(ParseRealFraction, Table)
{
    // Numerator and denominator are each converted by the rules for a plain number, which explains
    // the odd rows: "3/4/5" reads 4 up to the second slash and gives 0.75, "/2" is 0 / 2, and
    // "-/2" is -0 / 2, which keeps the minus sign.
    const RealCase cases[] = {
        {"no slash", "6", 6.0L},
        {"quarter", "1/4", 0.25L},
        {"negative numerator", "-1/4", -0.25L},
        {"extended quotient", "1/3", third},
        {"decimal denominator", "1/2.5", 1.0L / 2.5L},
        {"empty numerator", "/2", 0.0L},
        {"minus numerator keeps its sign", "-/2", -0.0L},
        {"a further slash ends the denominator", "3/4/5", 0.75L},
        {"comma in the denominator", "3/4,9", 0.75L},
    };
    for (const RealCase& c : cases) {
        SCOPED_TRACE(c.name);
        expect_same(parse_real_fraction(c.text), real_of(c.want), "value");
    }
}

// The text is a std::string because one row is built by concatenation; a const char* into that
// temporary would dangle by the time the loop reads it.
struct ParseCase {
    const char* name;
    std::string text;
    long double re, im;
};

TEST(ComplexParse, Table)
{
    // A text is split at the first sign that is not its leading character, and a piece holding the
    // mark is imaginary. So "1-2+3i" becomes "1" and "-2+3i"; the second piece converts up to its
    // plus sign and gives -2i. In "2.5e-3" the e is dropped, leaving the real pieces 2.5 and -3,
    // of which the later wins. A tab before "-3+2i" makes the minus no longer leading, so the
    // first piece is empty and the second gives -3i. Adjacent literals such as "\x01""7" keep the
    // digit out of the hexadecimal escape.
    const ParseCase cases[] = {
        {"one real piece", "3", 3.0L, 0.0L},
        {"split at the minus", "3-2i", 3.0L, -2.0L},
        {"the leading sign is no split", "-3+2i", -3.0L, 2.0L},
        {"parts in either order", "2i-3", -3.0L, 2.0L},
        {"blanks inside are dropped", "3 - 2 i", 3.0L, -2.0L},
        {"completion to 1", "i", 0.0L, 1.0L},
        {"completion to -1", "-i", 0.0L, -1.0L},
        {"second piece completed to -1", "1-i", 1.0L, -1.0L},
        {"leading blank skipped", " 4", 4.0L, 0.0L},
        {"empty text", "", 0.0L, 0.0L},
        {"text of blanks", "    ", 0.0L, 0.0L},
        {"two extended quotients", "1/3+2/3i", third, two_thirds},
        {"fraction in the imaginary part", "1/2i", 0.0L, 0.5L},
        {"empty numerator", "i/2", 0.0L, 0.0L},
        {"the e is dropped", "1e5", 15.0L, 0.0L},
        {"second real piece replaces the first", "2.5e-3", -3.0L, 0.0L},
        {"each conversion stops at its comma", "1,5+2,5i", 1.0L, 2.0L},
        {"two real pieces", "1+2", 2.0L, 0.0L},
        {"two imaginary pieces", "1i+2i", 0.0L, 2.0L},
        {"second piece stops at its second sign", "1+2i+3", 1.0L, 2.0L},
        {"the mark belongs to the whole second piece", "1-2+3i", 1.0L, -2.0L},
        {"no digit after the second piece's sign", "1+-2i", 1.0L, 0.0L},
        {"minus alone", "-", -0.0L, 0.0L},
        {"a tab is not skipped", "\t-3+2i", 0.0L, -3.0L},
        {"capital I", "I", 0.0L, 1.0L},
        {"plus i", "+i", 0.0L, 1.0L},
        {"the mark before the digits", "-6+i4", -6.0L, 4.0L},
        {"blanks around both pieces", " 1 - i", 1.0L, -1.0L},
        {"negative zero real part", "-0+2i", -0.0L, 2.0L},
        {"negative zero imaginary part", "5-0i", 5.0L, -0.0L},
        {"utf-8 letters are dropped", "3\xc3\xa9+2\xe2\x82\xaci", 3.0L, 2.0L},
        {"code page letters are dropped", "\x87""3\xa0""-\x83""i", 3.0L, -1.0L},
        {"control characters are dropped", "\x01""7\x1b[2J", 72.0L, 0.0L},
        {"a line of digits", hundred_ones, hundred_ones_value, 0.0L},
        {"no more than a line is read", hundred_ones + "+5i", hundred_ones_value, 0.0L},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.name);
        Complex z = complex_parse(c.text.c_str());
        expect_same(z.re, real_of(c.re), "re");
        expect_same(z.im, real_of(c.im), "im");
    }
}

// The message is a regular expression matched against the child's standard error, which is why the
// full stop is escaped.
struct StopCase {
    const char* name;
    const char* text;
    const char* message;
};

TEST(ComplexParseDeathTest, ZeroDenominatorIsTheFloatingPointStop)
{
    // A missing or digitless denominator counts as zero. In "1/-2" the minus starts the second
    // piece, so the first is "1/" and means 1 / 0. The numerator decides the message: nonzero over
    // zero is "Divide by 0", while zero over zero is "Domain", whichever sign the zero has, as
    // "-/" shows.
    const StopCase cases[] = {
        {"one over zero", "1/0", "Floating point error: Divide by 0\\.\n"},
        {"the minus leaves an empty denominator", "1/-2", "Floating point error: Divide by 0\\.\n"},
        {"point alone as denominator", "1/.", "Floating point error: Divide by 0\\.\n"},
        {"in the second piece", "3+2/0i", "Floating point error: Divide by 0\\.\n"},
        {"zero over zero", "0/0", "Floating point error: Domain\\.\n"},
        {"slash alone", "/", "Floating point error: Domain\\.\n"},
        {"negative zero over zero", "-/", "Floating point error: Domain\\.\n"},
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
    // Each text is read in a child that must exit with code 1. A call that simply returns a value
    // fails the expectation too.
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
    // The array has exactly the size the writer's callers use, so the cases exercise the same
    // room. The returned count leaves out the terminating zero, as strlen does.
    char out[complex_text_size];
    int16_t n = complex_format(c.z, out, c.precision);
    EXPECT_STREQ(out, c.want) << c.name;
    EXPECT_EQ(n, static_cast<int16_t>(strlen(c.want))) << c.name;
    EXPECT_LE(n, 99) << c.name;
}

TEST(ComplexFormat, Table)
{
    // A part that is whole as a double gets no decimals. The real part must also equal its double
    // rounding: 2 + 2^-60 rounds to 2 but differs from it, so it is written "2.0000". The
    // imaginary part is replaced by its rounding first, so 1 + 2^-60 becomes "i". An imaginary
    // zero is left out, and a real zero is left out when an imaginary part follows. The tie cases
    // use 0.125, 0.375 and 2.5 because they are exact in binary and so are true halves.
    const FormatCase cases[] = {
        {"whole", cx(3.0L, 0.0L), 4, "3"},
        {"zero", cx(0.0L, 0.0L), 4, "0"},
        {"negative zero", cx(-0.0L, 0.0L), 4, "-0"},
        {"not whole", cx(2.5L, 0.0L), 4, "2.5000"},
        {"rounds up to one", cx(0.99999L, 0.0L), 4, "1.0000"},
        {"negative that rounds to zero", cx(-0.00001L, 0.0L), 4, "-0.0000"},
        {"one plus i", cx(1.0L, 1.0L), 4, "1+i"},
        {"one minus i", cx(1.0L, -1.0L), 4, "1-i"},
        {"i", cx(0.0L, 1.0L), 4, "i"},
        {"minus i", cx(0.0L, -1.0L), 4, "-i"},
        {"whole imaginary", cx(0.0L, 2.0L), 4, "2i"},
        {"negative imaginary", cx(0.0L, -2.5L), 4, "-2.5000i"},
        {"both whole", cx(-3.0L, 4.0L), 4, "-3+4i"},
        {"both not whole", cx(1.5L, -0.25L), 4, "1.5000-0.2500i"},
        {"thirds", cx(third, two_thirds), 4, "0.3333+0.6667i"},
        {"imaginary rounds to zero", cx(3.0L, 0.00001L), 4, "3+0.0000i"},
        {"real rounds to zero", cx(0.00001L, 2.0L), 4, "0.0000+2i"},
        {"negative zero imaginary is zero", cx(1.0L, -0.0L), 4, "1"},
        {"negative zero real part is left out", cx(-0.0L, 1.0L), 4, "i"},
        {"minus one minus i", cx(-1.0L, -1.0L), 4, "-1-i"},
        {"negative imaginary that rounds to zero", cx(0.0L, -0.00001L), 4, "-0.0000i"},
        {"an extended value off the doubles is not whole", cx(2.0L + 0x1p-60L, 0.0L), 4, "2.0000"},
        {"the imaginary part from its double rounding: 1", cx(0.0L, 1.0L + 0x1p-60L), 4, "i"},
        {"the imaginary part from its double rounding: 2", cx(0.0L, -2.0L - 0x1p-60L), 4, "-2i"},
        {"whole double", cx(7e18L, 0.0L), 4, "7000000000000000000"},
        {"whole but off the doubles", cx(-2e24L, 0.0L), 4, "-2000000000000000000000000.0000"},
        {"ties to even down", cx(0.125L, 0.0L), 2, "0.12"},
        {"ties to even up", cx(0.375L, 0.0L), 2, "0.38"},
        {"no decimals", cx(third, 0.0L), 0, "0"},
        {"no decimals, tie to even", cx(2.5L, 0.0L), 0, "2"},
        {"precision above 10 writes 10", cx(third, 0.0L), 12, "0.3333333333"},
        {"negative precision writes none", cx(third, 0.0L), -1, "0"},
        // The whole test, for either sign, on both sides of 2^52, from where
        // every double is whole.
        {"negative half is not whole", cx(-0.5L, 0.0L), 4, "-0.5000"},
        {"negative and a half is not whole", cx(-4.5L, 0.0L), 4, "-4.5000"},
        {"negative whole", cx(-7.0L, 0.0L), 4, "-7"},
        {"last half below 2^52", cx(-(0x1p52L - 0.5L), 0.0L), 4, "-4503599627370495.5000"},
        {"2^52 is whole", cx(0x1p52L, 0.0L), 4, "4503599627370496"},
        {"a double above 2^52 is whole", cx(-(0x1p52L + 2.0L), 0.0L), 4, "-4503599627370498"},
        {"a negative imaginary half", cx(1.0L, -1.5L), 4, "1-1.5000i"},
    };
    for (const FormatCase& c : cases)
        expect_format(c);
}

// From 10^36 up a part is written with an exponent, whole or not.
TEST(ComplexFormat, ExponentFromTenToThe36)
{
    // Nearest extended values on either side of 10^36; 1e36L is the lower one.
    const long double below = 999999999999999999978714485678407680.0L;
    // The two constants differ by 72057594037927936, which is 2^56, the spacing of values with a
    // 64-bit significand between 2^119 and 2^120. No extended value lies between them, so these
    // rows fix the switch to an exponent exactly.
    const long double above = 1000000000000000000050772079716335616.0L;
    // The largest double below 10^36.
    const long double double_below = 999999999999999894846684784341549056.0L;
    // The same 1e36L gives different forms in the two parts. As a real part it is the extended
    // value just below 10^36 and stays fixed. As an imaginary part it is first rounded to a
    // double, and the nearest double lies above 10^36, so an exponent is written. The longest
    // fixed text here has 86 characters: 48 for the real part and 38 for the imaginary one.
    const FormatCase cases[] = {
        {"real part", cx(1e40L, 0.0L), 4, "1.0000E+40"},
        {"negative real part", cx(-9.9999e99L, 0.0L), 4, "-9.9999E+99"},
        {"imaginary part", cx(0.0L, 1e40L), 4, "1.0000E+40i"},
        {"negative imaginary part", cx(0.0L, -1e40L), 4, "-1.0000E+40i"},
        {"after a real part", cx(2.0L, -1e40L), 4, "2-1.0000E+40i"},
        {"both parts", cx(1e40L, 1e40L), 4, "1.0000E+40+1.0000E+40i"},
        {"first extended value from 10^36", cx(above, 0.0L), 4, "1.0000E+36"},
        {"last extended value below 10^36", cx(below, 0.0L), 4,
         "999999999999999999978714485678407680.0000"},
        {"1e36L rounds below 10^36", cx(-1e36L, 0.0L), 4,
         "-999999999999999999978714485678407680.0000"},
        {"its double rounding is above 10^36", cx(0.0L, 1e36L), 4, "1.0000E+36i"},
        {"largest double below 10^36 is whole", cx(0.0L, -double_below), 4,
         "-999999999999999894846684784341549056i"},
        {"longest texts below 10^36", cx(-below, -double_below), 10,
         "-999999999999999999978714485678407680.0000000000-999999999999999894846684784341549056i"},
        {"exponent with the largest precision", cx(-1e99L, -1e99L), 32767,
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
    // Both parts take a turn at being too large. In the last three rows the real part is written
    // without trouble first, so the stop has to come from the imaginary part after that work is
    // done.
    const Complex cases[] = {
        cx(1e309L, 0.0L),
        cx(0.0L, -1e309L),
        cx(1e40L, 1e309L),           // after an exponent text
        cx(0x1p63L + 0.5L, -1e309L), // after a fixed text from the library
        cx(1.5L, 1.8e308L),          // after a fixed text from the bits
    };
    for (const Complex& z : cases) {
        char out[complex_text_size];
        EXPECT_EXIT(complex_format(z, out, 4), ::testing::ExitedWithCode(1),
                    "Floating point error: Overflow\\.\n")
            << static_cast<double>(long_double_of(z.re));
    }
}

// Texts of values exact in 4 decimals read back to the same value.
TEST(ComplexFormat, RoundTripThroughTheReader)
{
    // The imaginary part is written from its double rounding, so only
    // doubles come back; the real part may be any extended value.
    const long double doubles[] = {0.0L, 1.0L, -1.0L, 2.5L, -3.25L, 0.0625L, -0.5L,
                                   1234.5L, 7e18L, -9.0e15L};
    // Negative zero is absent from these lists on purpose of the form: the writer leaves out a
    // negative zero imaginary part, so 1 - 0i is written "1" and its sign could not come back.
    std::vector<long double> reals(std::begin(doubles), std::end(doubles));
    reals.push_back(1e30L);
    // 2^60 + 1 needs 61 significant bits, more than a double's 53 but within the extended 64. It
    // is therefore written with decimals, and reading it back must restore the last unit.
    reals.push_back(0x1p60L + 1.0L);
    for (long double re : reals) {
        for (long double im : doubles) {
            char out[complex_text_size];
            complex_format(cx(re, im), out, 4);
            Complex z = complex_parse(out);
            SCOPED_TRACE(out);
            expect_same(z.re, real_of(re), "re");
            expect_same(z.im, real_of(im), "im");
        }
    }
}

// Returns what poly_list prints for the coefficients. The list must not be empty, since the degree
// is its size less one. The reversed vector is a local that p points into, so it has to live until
// the listing is done.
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
const Complex text_77 = cx(0x1p116L + 0x1p60L, -(0x1p116L + 0x1p60L));
// The imaginary digits are those of 2^116, although the coefficient holds 2^116 + 2^60. Doubles
// just above 2^116 are 2^64 apart, so the rounding loses the 2^60. What remains is whole and gets
// no decimals, while the real part keeps its exact value and its ".0000".
const char text_77_digits[] =
    "83076749736557243209409445874368512.0000-83076749736557242056487941267521536i";
// 2^110 has 34 digits against the 35 of 2^116, which makes this text one character shorter: 40 + 1
// + 34 + 1 = 76.
const Complex text_76 = cx(0x1p116L + 0x1p60L, -0x1p110L);
const char text_76_digits[] =
    "83076749736557243209409445874368512.0000-1298074214633706907132624082305024i";

struct ListCase {
    const char* name;
    std::vector<Complex> coef;
    std::string want;
};

TEST(PolyList, Width78)
{
    const Complex t14 = cx(2.5L, 3.25L); // "2.5000+3.2500i", 14 characters
    const std::string item = "  2.5000+3.2500i";
    // Each text costs its length plus two blanks. Four texts of 14 take 64 columns and a fifth
    // would reach 80, so it wraps. A text of 76 fills 78 exactly and fits; one of 77 needs 79 and
    // gets a line feed even with nothing before it. The count is then 79, so even a "1" must go to
    // a new line. No line feed ends a listing.
    const ListCase cases[] = {
        {"degree 2", {cx(1, 0), cx(-3, 2), cx(2.5L, 0)}, "  1  -3+2i  2.5000"},
        {"degree 0", {cx(0, -1)}, "  -i"},
        {"four 14-character texts fit", {t14, t14, t14, t14}, item + item + item + item},
        {"the fifth wraps",
         {t14, t14, t14, t14, t14},
         item + item + item + item + "\n" + item},
        {"the count restarts at 16, so the next line holds four again",
         {t14, t14, t14, t14, t14, t14, t14, t14, t14},
         item + item + item + item + "\n" + item + item + item + item + "\n" + item},
        {"a first text of 76 characters fits", {text_76}, std::string("  ") + text_76_digits},
        {"a first text of 77 characters is preceded by a line feed",
         {text_77},
         std::string("\n  ") + text_77_digits},
        {"after a long text the count restarts at its length",
         {text_77, cx(1, 0)},
         std::string("\n  ") + text_77_digits + "\n  1"},
    };
    for (const ListCase& c : cases)
        EXPECT_EQ(listed(c.coef, 78), c.want) << c.name;
}

// Rows are formed in a buffer of 4096 bytes; a row that outgrows it, at a
// width far past the screen's, still comes out whole and in order.
TEST(PolyList, RowsLongerThanTheRowBuffer)
{
    const Complex t14 = cx(2.5L, 3.25L);
    const std::string item = "  2.5000+3.2500i";
    // 16 bytes an item: 256 of them fill the buffer exactly.
    for (size_t count : {255u, 256u, 257u, 513u, 2047u, 2048u, 2049u}) {
        std::vector<Complex> coef(count, t14);
        std::string want;
        // At 16 columns an item, 2047 items take 32752 of the 32767 columns and one more would
        // need 32768. The line feed therefore comes before the item with k = 2047, and the counts
        // 2047, 2048 and 2049 lie on both sides of that wrap.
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
    // Text still buffered at the fork would be copied into the child as well and could come out
    // twice, or end up among the writes being recorded.
    fflush(stdout);
    pid_t pid = fork();
    if (pid == 0) {
        close(sv[0]);
        dup2(sv[1], STDOUT_FILENO);
        // Without buffering, the stream does not gather output across calls, so the packets show
        // how the listing itself divides its output.
        setvbuf(stdout, nullptr, _IONBF, 0);
        body();
        // _exit skips the exit handlers and stream flushing inherited from the test process, which
        // belong to the parent.
        _exit(0);
    }
    // The parent must give up its copy of the writing end. While that stays open, recv never
    // reports the end and the loop below would wait forever after the child has gone.
    close(sv[1]);
    std::vector<std::string> writes;
    // Each recv takes one packet and drops whatever does not fit, so the buffer must be larger
    // than the longest single write. The listings checked here are 78 columns wide.
    char packet[65536];
    ssize_t n;
    while ((n = recv(sv[0], packet, sizeof packet, 0)) > 0)
        writes.emplace_back(packet, static_cast<size_t>(n));
    close(sv[0]);
    // The child is reaped after its packets are drained. Waiting first could block both sides,
    // with the child stuck on a full socket. Its exit status is not looked at; a child that died
    // early shows up as missing rows.
    waitpid(pid, nullptr, 0);
    return writes;
}

// The rows of a listing: each starts at the line feed that opens it.
std::vector<std::string> rows_of(const std::string& listing)
{
    std::vector<std::string> rows;
    size_t start = 0;
    while (start < listing.size()) {
        // The search starts one past the row's beginning so that the line feed opening the row is
        // not taken for its end. "  a\n  b" gives "  a" and "\n  b", and a listing that begins
        // with a line feed yields no empty first row.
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
    const Complex t14 = cx(2.5L, 3.25L);
    // The rows range from a single line to 1000 coefficients, which at 17 columns each go four to
    // a line. In the third list every text opens a new row: 79 columns, then "1", then a text
    // filling 78, then "-i".
    const std::vector<std::vector<Complex>> polys = {
        {cx(1, 0), cx(-3, 2), cx(2.5L, 0)},
        std::vector<Complex>(9, t14),
        {text_77, cx(1, 0), text_76, cx(0, -1)},
        std::vector<Complex>(1000, cx(-1.0L / 3, 0.125L)),
    };
    for (const std::vector<Complex>& highest_first : polys) {
        std::vector<Complex> coef(highest_first.rbegin(), highest_first.rend());
        Polynomial p = {static_cast<int16_t>(coef.size() - 1), coef.data()};
        std::string want = listed(highest_first, 78);
        std::vector<std::string> rows = rows_of(want);
        EXPECT_EQ(writes_of([&] { poly_list(p, 78, 4); }), rows) << coef.size();
        EXPECT_EQ(writes_of([&] {
                      HeldListing held;
                      // If the texts cannot be held the child returns without writing, and the
                      // empty list of writes then fails against the expected rows.
                      if (!listing_hold(held, p.degree + 1, 78))
                          return;
                      // Texts are added from the highest power down, the order in which poly_list
                      // prints them. The index must be signed, as the loop ends when it reaches
                      // -1.
                      for (int16_t i = p.degree; i >= 0; i--) {
                          char t[complex_text_size];
                          // The argument complex_format(...) is evaluated before listing_add
                          // begins, so t already holds the text whose length is passed beside it.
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
    // In the second run the first six texts, with their blanks, take 3 + 33 + 5 + 9 + 4 + 21 = 75
    // columns; the next needs 19 more and wraps. In the third run a text takes 35 columns, so two
    // make 70 and a third does not fit.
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

// The saved form differs from the listing: one blank follows each text, the last included, with no
// line feed and no leading blanks.
TEST(PolySave, FileBytes)
{
    const SaveCase cases[] = {
        {"degree 2", {cx(1, 0), cx(-3, 2), cx(2.5L, 0)}, "1 -3+2i 2.5000 "},
        {"degree 0", {cx(0, -1)}, "-i "},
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
    // The old content is longer than the new on purpose of the check: if the file were overwritten
    // without being cut, its tail would remain after "-i ".
    fputs("an older and much longer content\n", old);
    fclose(old);

    Complex coef[] = {cx(0, -1)};
    EXPECT_EQ(poly_save(path.c_str(), {0, coef}, 4), 1);
    EXPECT_EQ(read_file(path), "-i ");
    remove_tree(dir);
}

TEST(PolySave, DirectoryInTheWayReturnsZeroAndWritesNothing)
{
    std::string dir = make_temp_dir("raiz-text");
    std::string path = dir + "/ULTIMA.DAT";
    // A directory at the file's own path makes opening it for writing fail even for a privileged
    // user, whom permission bits alone might not stop.
    ASSERT_EQ(mkdir(path.c_str(), 0700), 0);

    // This array is passed on directly, so it stands lowest power first: 2.5, then -3+2i, then 1.
    Complex coef[] = {cx(2.5L, 0), cx(-3, 2), cx(1, 0)};
    // Both streams are captured because the failure must be reported through the return value
    // alone, with nothing printed.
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
    // rmdir succeeds on an empty directory alone, so it also shows that no file was left inside.
    EXPECT_EQ(rmdir(path.c_str()), 0) << "the directory in the way must stay empty";
    remove_tree(dir);
}

} // namespace
