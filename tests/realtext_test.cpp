/*
 * Checks the conversions between Real and decimal text against tables of expected texts and bit
 * patterns, so that a result off by one unit in the last place shows. Inputs are built from raw
 * significand and exponent words, written into a local buffer, and compared both as text and by
 * the length the conversion returns. Where a table can't reach, the reference is computed: the
 * library's own exponent notation for random values, and a digit string doubled by hand for the
 * largest value. Later tests fill the buffer with a marker first, to show which bytes a conversion
 * leaves alone. The tests share constants and helpers but no changing state, so their order is
 * free.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "platform/digits.hpp"
#include "real/fpenv.hpp"
#include "real/libtext.hpp"
#include "real/realtext.hpp"
#include "support/interface.hpp"
#include "support/real_literal.hpp"
#include "support/same.hpp"

namespace {

// The value is significand * 2^(e - 0x3FFF - 63), where e is the second word without its top bit,
// the sign. Here 0xC000000000000000 is 3 * 2^62, so the value is 3 * 2^62 * 2^-63 = 1.5.
constexpr Real one_and_half = real_bits(0xC000000000000000, 0x3FFF);
// Exponent field 0 scales as field 1 does, so the lowest significand bit alone is 2^(1 - 16383 -
// 63) = 2^-16445, about 3.65E-4951.
constexpr Real smallest_subnormal = real_bits(1, 0x0000);
constexpr Real smallest_normal = real_bits(0x8000000000000000, 0x0001);
// All 64 significand bits under the highest finite exponent field, since 0x7FFF marks infinity:
// (2^64 - 1) * 2^16320.
constexpr Real largest_finite = real_bits(0xFFFFFFFFFFFFFFFF, 0x7FFE);

// Returns what real_fixed wrote and checks the returned count on the way. The count is that of the
// whole text even when it is cut, so the check also fails if real_text_size were too small. It is
// an EXPECT because the ASSERT macros need a function returning void.
std::string fixed(int width, int decimals, Real x)
{
    char out[real_text_size];
    int n = real_fixed(out, sizeof out, width, decimals, x);
    EXPECT_EQ(n, static_cast<int>(std::strlen(out)));
    return out;
}

// Works as fixed does, with the same check of the count, for the notation with an upper-case "E".
std::string exponent(int width, int decimals, Real x)
{
    char out[real_text_size];
    int n = real_exponent(out, sizeof out, width, decimals, x);
    EXPECT_EQ(n, static_cast<int>(std::strlen(out)));
    return out;
}

// The decimal digits of sig * 2^shift, by doubling a digit string: an exact
// integer computed without the conversions under test.
std::string integer_text(std::uint64_t sig, int shift)
{
    std::string digits = std::to_string(sig);
    // Each pass doubles the whole number once. "95" goes to "190": 5 gives 10, so 0 and carry 1; 9
    // gives 19, so 9 and carry 1; the last carry becomes a new leading digit.
    for (int i = 0; i < shift; i++) {
        int carry = 0;
        // Runs from the last digit to the first, because a carry moves towards the front.
        for (auto d = digits.rbegin(); d != digits.rend(); ++d) {
            int v = (*d - '0') * 2 + carry;
            *d = static_cast<char>('0' + v % 10);
            carry = v / 10;
        }
        // A digit gives at most 9 * 2 + 1 = 19, so the carry left over is 0 or 1 and the new
        // leading digit can only be 1. Inserting waits until the loop is done, as it invalidates
        // the iterators.
        if (carry)
            digits.insert(digits.begin(), '1');
    }
    return digits;
}

// One row shape for the four tables of texts. The two scientific conversions take no width, so
// their rows hold 0 there and the loops leave it out.
struct TextCase {
    const char* name;
    Real x;
    // A minimum: shorter texts get blanks on the left, and longer ones are written whole.
    int width;
    int decimals;
    const char* want;
};

// Every expected text is the exact value of the bits rounded to the digits
// shown, ties to even, worked out by hand or with exact rationals.
TEST(RealFixed, Table)
{
    // The ties need values that end exactly one digit past the last one shown. 2^-11 is
    // 0.00048828125, which at ten decimals lies halfway and keeps the even 2; 1.5 * 2^-10 is
    // 0.00146484375, where the odd 7 goes up to 8.
    const TextCase cases[] = {
        {"tie below an even whole", real_bits(0x8000000000000000, 0x3FFE), 0, 0, "0"},
        {"tie above an odd whole", one_and_half, 0, 0, "2"},
        {"tie above an even whole", real_bits(0xA000000000000000, 0x4000), 0, 0, "2"},
        {"negative tie to zero keeps the sign", real_bits(0x8000000000000000, 0xBFFE), 0, 0, "-0"},
        {"negative zero", -real_zero, 0, 0, "-0"},
        {"negative zero with decimals", -real_zero, 0, 3, "-0.000"},
        {"positive zero", real_zero, 0, 2, "0.00"},
        {"tie at the first decimal, down to even", real_bits(0x8000000000000000, 0x3FFD), 0, 1, "0.2"},
        {"tie at the first decimal, up to even", real_bits(0xC000000000000000, 0x3FFE), 0, 1, "0.8"},
        {"tie at the tenth decimal, down to even", real_bits(0x8000000000000000, 0x3FF4), 0, 10,
         "0.0004882812"},
        {"tie at the tenth decimal, up to even", real_bits(0xC000000000000000, 0x3FF5), 0, 10,
         "0.0014648438"},
        {"1/3 at ten decimals", real_bits(0xAAAAAAAAAAAAAAAB, 0x3FFD), 0, 10, "0.3333333333"},
        {"report width, tie down to even", real_bits(0x8000800000000000, 0x3FFF), report_part_width, report_part_decimals,
         "      1.000015258789062"},
        {"report width, tie up to even", real_bits(0x8001800000000000, 0x3FFF), report_part_width, report_part_decimals,
         "      1.000045776367188"},
        {"report width, negative", -one_and_half, report_part_width, report_part_decimals, "     -1.500000000000000"},
        {"report width, negative zero", -real_zero, report_part_width, report_part_decimals, "     -0.000000000000000"},
        {"report width overflowed by a long value", below_ten_to_36, report_part_width, report_part_decimals,
         "999999999999999999978714485678407680.000000000000000"},
        {"the last whole below 10^36", below_ten_to_36, 0, 0, "999999999999999999978714485678407680"},
        {"smallest subnormal", smallest_subnormal, 0, 10, "0.0000000000"},
        {"negative smallest subnormal", -smallest_subnormal, 0, 10, "-0.0000000000"},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(fixed(c.width, c.decimals, c.x), c.want) << c.name;
}

TEST(RealExponent, Table)
{
    // The two tie rows are 1.125, which keeps its even 2, and 1.375, whose odd 7 goes up to 8. The
    // exponent has at least two digits and grows to three or four when the value needs them. The
    // value just below 4 checks that a carry runs through all the nines: 3.999... becomes 4.00.
    const TextCase cases[] = {
        {"10^36 rounded up", ten_to_36_up, 0, 2, "1.00E+36"},
        {"tie down to even", real_bits(0x9000000000000000, 0x3FFF), 0, 2, "1.12E+00"},
        {"tie up to even", real_bits(0xB000000000000000, 0x3FFF), 0, 2, "1.38E+00"},
        {"no decimals", ten_to_36_up, 0, 0, "1E+36"},
        {"ten decimals", ten_to_36_up, 0, 10, "1.0000000000E+36"},
        {"rounding carries into the exponent", real_bits(0xFFFFFFFFFFFFFFFF, 0x4000), 0, 2, "4.00E+00"},
        {"largest finite", largest_finite, 0, 10, "1.1897314954E+4932"},
        {"smallest normal", smallest_normal, 0, 3, "3.362E-4932"},
        {"smallest subnormal", smallest_subnormal, 0, 2, "3.65E-4951"},
        {"negative zero", -real_zero, 0, 2, "-0.00E+00"},
        {"test width, a small value", coarse_tol, report_test_width, report_test_decimals, "1.00E-05"},
        {"test width, zero", real_zero, report_test_width, report_test_decimals, "0.00E+00"},
        {"test width, a three-digit exponent", real_bits(0x8000000000000000, 0x3C00), report_test_width, report_test_decimals,
         "1.11E-308"},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(exponent(c.width, c.decimals, c.x), c.want) << c.name;
}

// The texts scripts read: the exponent notation's digits with a lower-case
// "e"; every expected text is the exact value rounded to 21 or 3
// significant digits, ties to even, worked out with exact rationals.
TEST(RealScientific, Table)
{
    // The tie rows start from 0x8AC7230489E80000, which is 10^19, scaled by 1/8. (10^19 + 1) / 8
    // ends in .125, and its 21st digit is the 2, which is even and stays; (10^19 + 11) / 8 ends in
    // 1.375, where the 7 goes up to 8.
    const TextCase cases[] = {
        {"1/3", real_bits(0xAAAAAAAAAAAAAAAB, 0x3FFD), 0, 20, "3.33333333333333333342e-01"},
        {"negative, exact", -one_and_half, 0, 20, "-1.50000000000000000000e+00"},
        {"2^64", real_bits(0x8000000000000000, 0x3FFF + 64), 0, 20, "1.84467440737095516160e+19"},
        {"tie at the 21st digit, down to even", real_bits(0x8AC7230489E80001, 0x3FFF + 60), 0, 20,
         "1.25000000000000000012e+18"},
        {"tie at the 21st digit, up to even", real_bits(0x8AC7230489E8000B, 0x3FFF + 60), 0, 20,
         "1.25000000000000000138e+18"},
        {"largest finite", largest_finite, 0, 20, "1.18973149535723176502e+4932"},
        {"smallest normal", smallest_normal, 0, 20, "3.36210314311209350626e-4932"},
        {"smallest subnormal", smallest_subnormal, 0, 20, "3.64519953188247460253e-4951"},
        {"zero", real_zero, 0, 20, "0.00000000000000000000e+00"},
        {"negative zero", -real_zero, 0, 20, "-0.00000000000000000000e+00"},
        {"infinity", real_bits(0x8000000000000000, 0x7FFF), 0, 20, "inf"},
        {"negative infinity", real_bits(0x8000000000000000, 0xFFFF), 0, 2, "-inf"},
        {"a radius, three digits", real_bits(0xAAAAAAAAAAAAAAAB, 0x3FFD), 0, 2, "3.33e-01"},
        {"a radius rounding into the exponent", real_bits(0xFFFFFFFFFFFFFFFF, 0x4000), 0, 2, "4.00e+00"},
    };
    for (const TextCase& c : cases) {
        char out[real_text_size];
        int n = real_scientific(out, sizeof out, c.decimals, c.x);
        // The std::string makes this a comparison of characters; two char pointers would be
        // compared as addresses.
        EXPECT_EQ(out, std::string(c.want)) << c.name;
        EXPECT_EQ(n, static_cast<int>(std::strlen(c.want))) << c.name;
    }
}

// The library's exponent notation in lower case: the C library's where Real
// is long double, MPFR's for the software type.
std::string library_scientific(int decimals, Real x)
{
    char text[real_text_size];
    FpHeld saved;
    // The library call stands between the hold and the restore, so that the conversions under test
    // go on running in the caller's floating-point state.
    fp_hold(&saved);
    library_exponent(text, sizeof text, 0, decimals, x);
    fp_restore(&saved);
    for (char* c = text; *c != 0; c++)
        *c = static_cast<char>(*c >= 'A' && *c <= 'Z' ? *c - 'A' + 'a' : *c);
    return text;
}

// Worked out in integers below 2^63, the texts are the library's: random
// significands across the exponents the short form takes and past them,
// and significands of few bits, whose digits end in exact ties.
TEST(RealScientific, AsTheLibraryWrites)
{
    // The fixed seed repeats the same values in every run. An added or removed draw shifts all the
    // cases after it.
    std::mt19937_64 random(0x5C1E);
    for (int i = 0; i < 40000; i++) {
        int keep = i % 2 == 0 ? 64 : 1 + static_cast<int>(random() % 24);
        // Keeps the top `keep` bits: for 3, the shifted ones are 0x1FFFFFFFFFFFFFFF and their
        // complement leaves the upper three. A count of 64 is handled apart because shifting a
        // 64-bit value by 64 is undefined. The integer bit survives, as keep is at least 1.
        std::uint64_t sig = (random() | real_integer_bit) & ~((keep == 64 ? 0 : ~std::uint64_t{0} >> keep));
        // The leading bit stands for 2^-300 up to 2^79, on both sides of the 2^63 limit.
        int b = -300 + static_cast<int>(random() % 380);
        auto se = static_cast<std::uint16_t>((real_bias + b) | (random() & 1 ? real_sign_bit : 0));
        Real x = real_bits(sig | real_integer_bit, se);
        for (int decimals : {20, 2, 0}) {
            char out[real_text_size];
            int n = real_scientific(out, sizeof out, decimals, x);
            std::string want = library_scientific(decimals, x);
            // Stops at the first mismatch and prints the two words in hex, enough to rebuild the
            // value with real_bits.
            ASSERT_EQ(out, want) << std::hex << sig << " " << se << std::dec << " with " << decimals;
            ASSERT_EQ(n, static_cast<int>(want.size()));
        }
    }
}

// An upper bound written with three digits stays one: each text is the
// least of its digits above the value, worked out with exact rationals; a
// value that is itself such a text goes one unit up.
TEST(RealScientificUp, Table)
{
    // Nearest rounding already lies above 2/3, so 6.67e-01 stays, but 3.33e-01 lies below 1/3 and
    // goes up. One half equals 5.00e-01 and still becomes 5.01e-01. Zero and infinity are the
    // exceptions: they are written as they are.
    const TextCase cases[] = {
        {"nearest below: one unit up", real_bits(0xAAAAAAAAAAAAAAAB, 0x3FFD), 0, 2, "3.34e-01"},
        {"nearest above: kept", real_bits(0xAAAAAAAAAAAAAAAB, 0x3FFE), 0, 2, "6.67e-01"},
        {"up into the next exponent", real_bits(0xD19C3F66475CB5E3, 0x3FF1), 0, 2, "1.00e-04"},
        {"up into an exponent of two digits", real_bits(0x8BE66A1139632286, 0x3EB6), 0, 2, "1.00e-99"},
        {"exactly a text of three digits", real_bits(0x8000000000000000, 0x3FFE), 0, 2, "5.01e-01"},
        {"1.5e-3, just above its decimal", real_bits(0xC49BA5E353F7CED9, 0x3FF5), 0, 2, "1.50e-03"},
        {"smallest subnormal", smallest_subnormal, 0, 2, "3.65e-4951"},
        {"largest finite", largest_finite, 0, 2, "1.19e+4932"},
        {"no decimals", real_bits(0xAAAAAAAAAAAAAAAB, 0x3FFD), 0, 0, "4e-01"},
        {"zero", real_zero, 0, 2, "0.00e+00"},
        {"infinity", real_bits(0x8000000000000000, 0x7FFF), 0, 2, "inf"},
    };
    for (const TextCase& c : cases) {
        char out[real_text_size];
        int n = real_scientific_up(out, sizeof out, c.decimals, c.x);
        EXPECT_EQ(out, std::string(c.want)) << c.name;
        EXPECT_EQ(n, static_cast<int>(std::strlen(c.want))) << c.name;
    }
}

// The longest text a finite value has: every one of its 4933 digits.
TEST(RealFixed, LargestFiniteValueWholeAndWithinTheRoom)
{
    // The shift is the exponent 16383 less the 63 places by which the significand, read as a whole
    // number, is already scaled.
    std::string digits = integer_text(0xFFFFFFFFFFFFFFFF, 16383 - 63);
    ASSERT_EQ(digits.size(), 4933u);
    EXPECT_EQ(fixed(0, 0, largest_finite), digits);
    EXPECT_EQ(fixed(report_part_width, report_part_decimals, -largest_finite), "-" + digits + ".000000000000000");
    // Strictly less, because the terminating zero needs a byte too: the sign, 4933 digits, the
    // point and 15 decimals make 4950 characters.
    EXPECT_LT(fixed(report_part_width, report_part_decimals, -largest_finite).size(), real_text_size);
}

TEST(RealFixed, CutToTheRoomAndCountsTheWholeText)
{
    char out[6];
    // The whole text "1.5000" has six characters. Six bytes hold five of them and the zero, yet
    // the count returned is still 6, which is how a caller can tell that the text was cut.
    EXPECT_EQ(real_fixed(out, sizeof out, 0, 4, one_and_half), 6);
    EXPECT_STREQ(out, "1.500");
}

// The width serves three times: as the field width, as the room handed over and as the expected
// count.
struct RoomCase {
    const char* name;
    int width;
    int decimals;
    Real x;
    const char* text; // the whole text, width characters
};

// A room of exactly the text's width keeps all but the text's last
// character and the zero in its last byte; past the room nothing changes.
TEST(RealFixed, RoomOfTheTextsWidth)
{
    // The rows stand on both sides of the limits for forming the text from the bits: width 32
    // against 33, ten decimals against more, and a value past 2^63. In the one-character row the
    // room holds nothing but the terminating zero.
    const RoomCase cases[] = {
        {"one character", 1, 0, real_bits(0xE000000000000000, 0x4001), "7"},
        {"no padding", 12, 10, one_and_half, "1.5000000000"},
        {"one short of the widest formed from the bits", 31, 10, one_and_half,
         "                   1.5000000000"},
        {"the widest formed from the bits", 32, 10, -one_and_half,
         "                   -1.5000000000"},
        {"wider, by the library", 33, 10, one_and_half, "                     1.5000000000"},
        {"the report's root, by the library", report_part_width, report_part_decimals, one_and_half, "      1.500000000000000"},
        {"2^64, by the library", 23, 2, real_bits(0x8000000000000000, 0x3FFF + 64),
         "18446744073709551616.00"},
    };
    for (const RoomCase& c : cases) {
        auto room = static_cast<std::size_t>(c.width);
        // Checks the row itself: a miscounted run of blanks would otherwise look like a failure of
        // the conversion.
        ASSERT_EQ(std::strlen(c.text), room) << c.name;
        char out[48];
        // No text here contains '#', so a byte that still holds it was not written. The widest row
        // uses 33 of the 48 bytes, which leaves at least 15 to watch.
        std::memset(out, '#', sizeof out);
        EXPECT_EQ(real_fixed(out, room, c.width, c.decimals, c.x), c.width) << c.name;
        // Both strings are built by length, so the zero in the room's last byte is compared like
        // any other character.
        EXPECT_EQ(std::string(out, room), std::string(c.text, room - 1) + '\0') << c.name;
        EXPECT_EQ(std::string(out + room, sizeof out - room), std::string(sizeof out - room, '#'))
            << c.name;
    }
}

struct DigitsCase {
    const char* name;
    std::uint64_t v;
    // The least number of digits, reached with leading zeros; a longer number is not cut.
    int at_least;
    const char* want;
};

// Written after a leading character that must stay, with the new length.
TEST(PutDigits, Table)
{
    const DigitsCase cases[] = {
        {"zero", 0, 1, "0"},
        {"zero to four places", 0, 4, "0000"},
        {"leading zeros", 7, 4, "0007"},
        {"one leading zero", 123, 4, "0123"},
        {"more digits than asked", 12345, 4, "12345"},
        {"exactly the digits asked", 1000, 4, "1000"},
        {"just below a power of ten", 999999999, 1, "999999999"},
        {"a power of ten", 1000000000, 1, "1000000000"},
        {"ten decimals of a small fraction", 12, 10, "0000000012"},
        {"nineteen digits", 9999999999999999999u, 1, "9999999999999999999"},
        {"twenty digits", 10000000000000000000u, 1, "10000000000000000000"},
        {"the largest", 18446744073709551615u, 1, "18446744073709551615"},
        {"zero to twenty places", 0, 20, "00000000000000000000"},
    };
    for (const DigitsCase& c : cases) {
        char text[32];
        std::memset(text, '?', sizeof text);
        text[0] = '=';
        // Takes the position to start at and returns the position after the last digit, not the
        // number of digits: 7 to four places from position 1 gives 5.
        int len = put_digits(text, 1, c.v, c.at_least);
        EXPECT_EQ(std::string(text, static_cast<std::size_t>(len)), std::string("=") + c.want) << c.name;
        // The byte after the digits keeps its marker, so no terminating zero is written; a caller
        // that needs one must add it.
        EXPECT_EQ(text[len], '?') << c.name;
    }
}

struct ReadCase {
    const char* name;
    std::string text;
    // Bits rather than a Real, because 0 and -0 compare equal as values and differ only in the
    // sign bit.
    RealBits want;
};

// "1 + 2^-64" and "1 + 3 * 2^-64" written out exactly are halfway between
// two neighbours; padded to a full line the last digit decides.
const std::string half_above_one = "1.0000000000000000000542101086242752217003726400434970855712890625";
// It lies midway between 1 + 2^-63 and 1 + 2^-62, whose significands end in 1 and 2, so the tie
// goes up to the even 2. For half_above_one the even neighbour is 1 itself, below.
const std::string three_halves_above_one =
    "1.0000000000000000001626303258728256651011179201304912567138671875";

std::string padded(const std::string& text, char last)
{
    // Needs a text with a decimal point and fewer than 100 characters: the zeros then leave the
    // value unchanged, and the last one can be replaced. A longer text would wrap the unsigned
    // difference round to a huge count. The 66 characters of half_above_one get 34 zeros, and a
    // final '1' adds 10^-98.
    std::string line = text + std::string(100 - text.size(), '0');
    line.back() = last;
    return line;
}

TEST(RealFromDecimal, Table)
{
    // The row just below the tie swaps the final 5 of half_above_one for a 4 followed by 34 nines,
    // so it falls short of the tie by one unit in the hundredth character. A reader that dropped
    // late digits could not tell these rows apart from the tie.
    const ReadCase cases[] = {
        {"zero", "0", {0, 0x0000}},
        {"negative zero", "-0.000", {0, 0x8000}},
        {"point first", ".5", {0x8000000000000000, 0x3FFE}},
        {"point last", "5.", {0xA000000000000000, 0x4001}},
        {"a plus sign", "+1.5", {0xC000000000000000, 0x3FFF}},
        {"tie at a full line, to the even one below", padded(half_above_one, '0'),
         {0x8000000000000000, 0x3FFF}},
        {"the line's last digit breaks the tie upwards", padded(half_above_one, '1'),
         {0x8000000000000001, 0x3FFF}},
        {"tie at a full line, to the even one above", padded(three_halves_above_one, '0'),
         {0x8000000000000002, 0x3FFF}},
        {"just below the tie at a full line",
         half_above_one.substr(0, half_above_one.size() - 1) + "4" +
             std::string(100 - half_above_one.size(), '9'),
         {0x8000000000000000, 0x3FFF}},
        {"a hundred nines", std::string(100, '9'), {0x924D692CA61BE758, 0x414B}},
        {"the smallest a line can write", "0." + std::string(97, '0') + "1",
         {0xAEFAE51477A06B04, 0x3EB9}},
        {"a negative line of sevens", "-" + std::string(99, '7'), {0xB610B06512FAE702, 0xC147}},
    };
    for (const ReadCase& c : cases) {
        // Keeps the rows within a full line of 100 characters, the length the tie rows are built
        // to fill.
        ASSERT_LE(c.text.size(), 100u) << c.name;
        RealBits got = real_bits_of(real_from_decimal(c.text.c_str(), c.text.size()));
        // The two words are compared apart, so a failure shows whether the rounding or the scale
        // and sign went wrong.
        EXPECT_EQ(got.significand, c.want.significand) << c.name;
        EXPECT_EQ(got.sign_exponent, c.want.sign_exponent) << c.name;
    }
}

} // namespace
