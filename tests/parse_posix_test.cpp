// The reader: its character helpers, the conversion of one number, the
// fraction, the free notation of a coefficient line and its stops.

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "text/decimal.hpp"
#include "text/parse.hpp"
#include "text/parse_internal.hpp"
#include "support/exact.hpp"
#include "support/interface.hpp"
#include "support/real_literal.hpp"

namespace {

// The expected thirds are divided in Real rather than written as decimals, because the reader also
// converts numerator and denominator separately and then divides. A typed 0.333... could round to
// a different last bit.
const Real third = 1_r / 3_r;
const Real two_thirds = 2_r / 3_r;

// 100 ones: a whole line of digits, and the value nearest to it.
const std::string hundred_ones(100, '1');
// Five digits past the line limit. Reading this text must give the same value as hundred_ones,
// which shows that the surplus digits are ignored and do not scale the result.
const std::string hundred_and_five_ones(105, '1');
const Real hundred_ones_value =
    1111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111.0_r;

// The wanted result is a zero-based index, or -1 when the character does not occur.
struct FindCase {
    const char* name;
    char ch;
    const char* text;
    int16_t want;
};

TEST(FindChar, Table)
{
    // The searched character may also be the string's own terminator, and that must count as
    // absent: '\0' in "abc" gives -1, not 3. The byte 0xe9 is negative where char is signed, yet
    // must still match at index 3.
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
    bool want;
};

TEST(CharInSet, Table)
{
    // The terminator of this literal is not a member, so a lookup must stop before it. Otherwise
    // '\0' would pass for a character of a number.
    const char* set = "0123456789/+-.,";
    const InSetCase cases[] = {
        {"first of the set", '0', true},
        {"last of the set", ',', true},
        {"slash", '/', true},
        {"letter", 'e', false},
        {"blank", ' ', false},
        {"the terminating zero is not in the set", '\0', false},
        {"a byte above 127", '\x87', false},
    };
    for (const InSetCase& c : cases)
        EXPECT_EQ(char_in_set(c.ch, set), c.want) << c.name;
}

// Shared by the tables for one number and for a fraction. The text is a bare pointer, so a row
// must point to a literal or to a string that outlives the table, as the file-level strings of
// ones do.
struct RealCase {
    const char* name;
    const char* text;
    Real want;
};

// The reader's length of a text: at most a line's characters.
int16_t line_length(const char* text)
{
    // strnlen looks at no more than line_max characters, so the 105 ones count as 100. That bound
    // also keeps the narrowing to 16 bits from losing anything.
    return static_cast<int16_t>(strnlen(text, line_max));
}

TEST(DecimalPrefix, Table)
{
    // One optional sign, digits, one point and more digits are taken, and the first character
    // outside that form ends the number. In "+-3" the plus is taken and the second sign ends it
    // before any digit, giving 0; "1.2.3" gives 1.2. A minus is kept even without digits, so -0_r
    // and 0_r are different expectations here.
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
        // The comparison happens inside a helper, so the trace is what names the failing row.
        SCOPED_TRACE(c.name);
        expect_same(decimal_prefix(c.text, line_length(c.text)), c.want, "value");
    }
}

TEST(FractionValue, Table)
{
    // Both sides of the first slash are read as decimal prefixes. In "3/4/5" the denominator text
    // is "4/5", which stops at 4 and gives 0.75. An empty numerator counts as zero, and a lone
    // minus as negative zero, so "-/2" yields -0.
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
        expect_same(fraction_value(c.text, line_length(c.text)), c.want, "value");
    }
}

// The text is an owning string because some rows are built by concatenation; a pointer into such a
// temporary would dangle once the row was initialised.
struct ParseCase {
    const char* name;
    std::string text;
    Real re, im;
};

// A line splits at the first sign that is not its leading character, and what follows forms one
// second piece. A mark anywhere in a piece makes it imaginary; two pieces of the same kind do not
// add up, the second replaces the first. So "2.5e-3" loses its e, becomes 2.5 and -3, and ends as
// -3.
TEST(ComplexParse, Table)
{
    // A tab is dropped but does not count as leading space, so in "\t-3+2i" the minus already
    // splits: the first piece is 0, and "-3+2i" has a mark, giving -3 as the imaginary part. With
    // 80 blanks before "7/4+12345678901234567i", only 16 digits fit within 100 characters; the
    // mark is cut off, so the second piece is real and replaces 1.75. Some literals are written in
    // two parts because a hexadecimal escape would swallow a following digit.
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
    // Both parts are checked in every row, so a value landing in the wrong part fails even when
    // the number itself is right.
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
    // Twenty digits can exceed the largest 64-bit integer, so the lengths cover both sides of that
    // limit.
    std::uniform_int_distribution<int> count(1, 20);
    std::uniform_int_distribution<int> digit(0, 9);
    std::string d;
    for (int k = count(gen); k > 0; k--)
        d += static_cast<char>('0' + digit(gen));
    // Only the first digit is replaced, which keeps the length: "000" becomes "100". This is
    // enough to rule out a zero denominator, which would stop the program in the middle of the
    // test.
    if (nonzero && d[0] == '0')
        d[0] = '1';
    return d;
}

// A piece of a sign or none, digits, a fraction or none, a mark or none.
std::string random_piece(std::mt19937& gen, const char* signs)
{
    std::uniform_int_distribution<int> coin(0, 1);
    // The upper bound is inclusive, hence the minus one. The list of signs must not be empty, or
    // the bound would wrap around to a huge index.
    std::uniform_int_distribution<size_t> sign(0, strlen(signs) - 1);
    char s = signs[sign(gen)];
    // A blank in the list stands for no sign and adds nothing to the piece.
    std::string piece = s == ' ' ? "" : std::string(1, s);
    piece += random_digits(gen, false);
    // Only the denominator asks for a nonzero number; a numerator may be zero, which also produces
    // signed zeros to compare.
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
    // The fixed seed makes a failing round come up again in the next run with the same library.
    std::mt19937 gen(4242);
    std::uniform_int_distribution<int> coin(0, 1);
    for (int round = 0; round < 4000; round++) {
        // A piece has at most 43 characters: a sign, 20 digits, a slash, 20 digits and a mark. Two
        // pieces and two blanks make 88, below the limit of 100, so the added blanks cannot push
        // anything off the line.
        std::string first = random_piece(gen, " +-");
        // The second piece must carry a sign, since the sign is what separates it; without one its
        // digits would run on into the first piece.
        std::string second = coin(gen) == 1 ? random_piece(gen, "+-") : "";
        std::string plain = first + second;
        // For example "1/2-3i" becomes "1/2 -3i ". Blanks are dropped in reading, so the value
        // must not change.
        std::string general = first + " " + second + (second.empty() ? "" : " ");
        SCOPED_TRACE(plain);
        // Both sides come from the reader itself, so this shows agreement only; that the values
        // are right rests on the table of written-out expectations.
        expect_same(complex_parse(plain.c_str()), complex_parse(general.c_str()), "value");
    }
}

struct StopCase {
    const char* name;
    const char* text;
    // A reference, so the row reads the stop text when it is used, and the string it names must
    // outlive the table.
    const std::string& stop;
};

// The suffix DeathTest makes GoogleTest run this suite ahead of the ordinary ones, as it advises
// for tests that start child processes.
TEST(ComplexParseDeathTest, ZeroDenominatorIsTheFloatingPointStop)
{
    // A nonzero number over zero is the divide stop, zero over zero the domain stop. A denominator
    // without digits counts as zero: in "1/-2" the minus starts the second piece, leaving "1/",
    // which is 1 over 0, while "0/+5" leaves 0 over 0.
    const StopCase cases[] = {
        {"one over zero", "1/0", fp_divide_by_zero},
        {"the minus leaves an empty denominator", "1/-2", fp_divide_by_zero},
        {"point alone as denominator", "1/.", fp_divide_by_zero},
        {"in the second piece", "3+2/0i", fp_divide_by_zero},
        {"zero over zero", "0/0", fp_domain},
        {"slash alone", "/", fp_domain},
        {"negative zero over zero", "-/", fp_domain},
        {"an empty denominator", "7/", fp_divide_by_zero},
        {"zero over an empty denominator", "0/+5", fp_domain},
        {"negative zero over zero, imaginary", "-0/0i", fp_domain},
        // The first piece stops before the second is read, whichever way
        // each is read.
        {"divide, then domain", "1/0+0/0", fp_divide_by_zero},
        {"domain, then divide", "0/0i-1/0", fp_domain},
        {"divide, then domain after a blank", "1/0 +0/0", fp_divide_by_zero},
        {"domain, then divide before a blank", "0/0-1/0 ", fp_domain},
        // Texts past 19 digits or 27 places are read by the library with the
        // traps held; the division right after it still stops.
        {"after a numerator of 21 digits", "1.00000000000000000001/0",
         fp_divide_by_zero},
        {"right after a denominator of 28 places", "1/0.0000000000000000000000000000",
         fp_divide_by_zero},
        {"zero of 28 places over zero of 28 places",
         "0.0000000000000000000000000000/0.0000000000000000000000000000",
         fp_domain},
    };
    // Each text is read in a child process, because the stop ends the process. The child must exit
    // with code 1 and its error output must match the expected stop, so ending with the wrong kind
    // of stop also fails.
    for (const StopCase& c : cases)
        EXPECT_EXIT(complex_parse(c.text), ::testing::ExitedWithCode(1), pattern_of(c.stop)) << c.name;
}

} // namespace
