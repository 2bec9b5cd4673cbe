// A polynomial on one line: the coefficients from the highest power down, or
// a sum of terms in x or z; what each form reads and where it refuses.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "real/realtext.hpp"
#include "support/real_literal.hpp"
#include "support/same.hpp"
#include "text/polyline.hpp"

namespace {

// The outcome of one read; coefs stays empty when the line was refused.
struct Read {
    LineRead read;
    std::vector<Complex> coefs; // from the highest power down
};

// Copies the coefficients out of work, so a Read stays valid after the next line reuses that
// storage.
Read read_line(const std::string& line, PolyWork& work)
{
    Read r = {polyline_read(line.data(), line.size(), work), {}};
    // The polynomial is looked at only after a read without a fault. It is stored from z^0 up, so
    // counting down gives the order in which the tables are written.
    if (r.read.fault == LineFault::none)
        for (int32_t i = work.poly.degree; i >= 0; i--)
            r.coefs.push_back(work.poly.coef[i]);
    return r;
}

// Text for failure messages only. Each pair starts with a blank, which is why the messages put
// none before it.
std::string shown(const std::vector<Complex>& coefs)
{
    std::string text;
    for (const Complex& c : coefs) {
        char re[real_text_size], im[real_text_size];
        real_scientific(re, sizeof re, 20, c.re);
        real_scientific(im, sizeof im, 20, c.im);
        text += std::string(" (") + re + ", " + im + ")";
    }
    return text;
}

// A real coefficient with a zero imaginary part, as the tables expect for a number without i.
Complex re(Real x)
{
    return {x, 0_r};
}

// The counterpart for a purely imaginary coefficient.
Complex im(Real y)
{
    return {0_r, y};
}

// A line that must be accepted, with the coefficients it must give.
struct GoodCase {
    const char* name;
    const char* line;
    std::vector<Complex> want; // from the highest power down
};

// Zeros are compared bit for bit: a power no term names is +0, a term's own
// coefficient keeps its sign.
TEST(PolyLine, ReadsBothForms)
{
    // Equal powers are summed in the order they appear: x^2 + 3 - x^2 + 2x^2 gives 1 - 1 + 2 = 2
    // for x^2. Powers that no term names are filled in, so x^3 - 9x + 3 has four coefficients.
    // Zeros at the top are dropped after the summing, so x^3 + x - x^3 has degree 1.
    const GoodCase cases[] = {
        {"coefficients", "1 0 -2 -5", {re(1_r), re(0_r), re(-2_r), re(-5_r)}},
        {"coefficients between tabs and blanks", "\t1 \t 0\t-2   ", {re(1_r), re(0_r), re(-2_r)}},
        {"leading zero coefficients left out", "0 0 1 -1", {re(1_r), re(-1_r)}},
        {"a constant", "5", {re(5_r)}},
        {"terms", "x^3 - 9x + 3", {re(1_r), re(0_r), re(-9_r), re(3_r)}},
        {"terms in z, a complex coefficient", "(1-2i)z^2 + z - i", {{1_r, -2_r}, re(1_r), {0_r, -1_r}}},
        {"an exponent in a coefficient", "2.5e-3 x^10 - 1",
         {re(2.5e-3_r), re(0_r), re(0_r), re(0_r), re(0_r), re(0_r), re(0_r), re(0_r), re(0_r), re(0_r), re(-1_r)}},
        {"terms in any order", "3 - 9x + x^3", {re(1_r), re(0_r), re(-9_r), re(3_r)}},
        {"repeated powers added in their order", "x^2 + 3 - x^2 + 2x^2", {re(2_r), re(0_r), re(3_r)}},
        {"a leading sign", "-x", {re(-1_r), re(0_r)}},
        {"a negated bracket", "-(1-2i)x", {{-1_r, 2_r}, re(0_r)}},
        {"blanks between every part", "  - 9 x ^ 2  +  1 ", {re(-9_r), re(0_r), re(1_r)}},
        {"no blanks at all", "x^2-2x+1", {re(1_r), re(-2_r), re(1_r)}},
        {"an imaginary coefficient", "2i x + i", {im(2_r), im(1_r)}},
        {"a bare i before the variable", "i z", {im(1_r), re(0_r)}},
        {"a fraction", "1/3 x - 1", {re(1_r / 3_r), re(-1_r)}},
        {"x^0 and x^1", "x^1 + x^0 + 1", {re(1_r), re(2_r)}},
        {"leading zeros of a power", "x^007", {re(1_r), re(0_r), re(0_r), re(0_r), re(0_r), re(0_r), re(0_r), re(0_r)}},
        {"a zero term of a higher power left out", "0x^5 + x", {re(1_r), re(0_r)}},
        {"blanks inside the brackets", "(  1 - 2i ) x", {{1_r, -2_r}, re(0_r)}},
        {"a decimal comma and an exponent sign", "1,5x - 2.5E+2", {re(1.5_r), re(-250_r)}},
        {"every kind of coefficient", "1 -3+2i 1/3 2.5e-3 1,5", {re(1_r), {-3_r, 2_r}, re(1_r / 3_r), re(2.5e-3_r), re(1.5_r)}},
        {"terms that cancel at the top left out", "x^3 + x - x^3", {re(1_r), re(0_r)}},
    };
    // Starts without storage and is shared by all rows, so each line is also read over what the
    // earlier ones left behind.
    PolyWork work = {{0, nullptr}, 0};
    for (const GoodCase& c : cases) {
        Read r = read_line(c.line, work);
        // A fault does not end the loop: coefs is then empty, the size comparison fails too, and
        // the next row still runs.
        EXPECT_EQ(r.read.fault, LineFault::none) << c.name << " at " << r.read.at;
        // Comparing the sizes first keeps the loop from reading past the end of want.
        bool all_same = r.coefs.size() == c.want.size();
        for (size_t i = 0; all_same && i < r.coefs.size(); i++)
            all_same = same(r.coefs[i], c.want[i]);
        EXPECT_TRUE(all_same) << c.name << ":" << shown(r.coefs) << " instead of" << shown(c.want);
    }
    // One release at the end is enough, because every row used the same work.
    polyline_free(work);
}

// A line that must be refused, with the reason and the position, counted from 0.
struct RefusedCase {
    const char* name;
    const char* line;
    LineFault fault;
    size_t at; // the byte
};

// Checks both the kind of fault and the byte it is reported at, since a message to the user can
// point there.
TEST(PolyLine, RefusesWhereTheLineStopsBeingRead)
{
    // The position depends on the fault. In x^3 + y it is the offending letter, byte 6. A line
    // that ends too early gives its length, as 7 for (1-2i z. A number out of range gives its
    // first byte, so x^32768 gives 2. In the sum row each term fits on its own, and the position
    // is the start of the second term, byte 10. Without a variable, 3 + 2 is read as a list of
    // coefficients, so the lone + is an incomplete number.
    const RefusedCase cases[] = {
        {"another letter", "x^3 + y", LineFault::not_understood, 6},
        {"a power without digits", "x^", LineFault::line_ended, 2},
        {"a negative power", "x^-2", LineFault::not_understood, 2},
        {"a power past the largest", "x^32768", LineFault::power_too_high, 2},
        {"a power of twenty digits", "x^99999999999999999999", LineFault::power_too_high, 2},
        {"two variables in one term", "x z", LineFault::not_understood, 2},
        {"the other variable in another term", "x + z", LineFault::not_understood, 4},
        {"a sign at the end", "x +", LineFault::line_ended, 3},
        {"two signs", "x + - 1", LineFault::not_understood, 4},
        {"two numbers in a term", "2 3 x", LineFault::not_understood, 2},
        {"a bracket left open", "(1-2i z", LineFault::line_ended, 7},
        {"a bracket never opened", "x^2 )", LineFault::not_understood, 4},
        {"the variable twice", "xx", LineFault::not_understood, 1},
        {"digits after the variable", "x2", LineFault::not_understood, 1},
        {"a coefficient after the power", "x^2 3", LineFault::not_understood, 4},
        {"a star", "2*x", LineFault::not_understood, 1},
        {"a coefficient the reader refuses", "1 2a 3", LineFault::not_understood, 3},
        {"a coefficient cut short", "1e 2", LineFault::number_incomplete, 2},
        {"a coefficient cut short at the end", "1 2.5e-", LineFault::number_incomplete, 7},
        {"a coefficient beyond the range", "1 1e99999", LineFault::number_out_of_range, 2},
        {"a zero denominator", "x + 1/0", LineFault::zero_denominator, 4},
        {"empty brackets", "() x", LineFault::not_understood, 1},
        {"a sign alone among the coefficients", "3 + 2", LineFault::number_incomplete, 3},
        {"sums of one power beyond the range", "1e4932x + 1e4932x", LineFault::sum_out_of_range, 10},
        {"every coefficient zero", "0 0 0", LineFault::zero_polynomial, 0},
        {"every term zero", "0x + 0", LineFault::zero_polynomial, 0},
        {"terms that cancel", "x - x", LineFault::zero_polynomial, 0},
    };
    PolyWork work = {{0, nullptr}, 0};
    for (const RefusedCase& c : cases) {
        LineRead r = read_line(c.line, work).read;
        EXPECT_EQ(r.fault, c.fault) << c.name;
        // A zero polynomial is a property of the whole line and not of one byte, so the position
        // in those rows is not compared.
        if (c.fault != LineFault::zero_polynomial) {
            EXPECT_EQ(r.at, c.at) << c.name;
        }
    }
    polyline_free(work);
}

// The largest degree in both forms, and one coefficient or power more.
TEST(PolyLine, LargestDegree)
{
    PolyWork work = {{0, nullptr}, 0};
    std::string coefficients = "1";
    // One number followed by polyline_max_power more makes one coefficient for each power from the
    // largest down to 0.
    for (int i = 0; i < polyline_max_power; i++)
        coefficients += " 0";
    // Turns the last 0 into a 2, so the constant term can be told from the zeros before it.
    coefficients.back() = '2';
    LineRead r = polyline_read(coefficients.data(), coefficients.size(), work);
    // Must stop the test on failure, because the checks below index the storage up to the largest
    // power.
    ASSERT_EQ(r.fault, LineFault::none);
    EXPECT_EQ(work.poly.degree, polyline_max_power);
    EXPECT_TRUE(same(work.poly.coef[polyline_max_power], re(1_r)));
    EXPECT_TRUE(same(work.poly.coef[0], re(2_r)));

    std::string one_more = coefficients + " 3";
    r = polyline_read(one_more.data(), one_more.size(), work);
    EXPECT_EQ(r.fault, LineFault::too_many_coefficients);
    // The added blank sits at the old length, so the surplus number starts one byte after it.
    EXPECT_EQ(r.at, coefficients.size() + 1);

    // Rising powers: the storage grows and keeps what it held.
    std::string terms = "1 + 2x + 3x^300 + 4x^32767";
    r = polyline_read(terms.data(), terms.size(), work);
    ASSERT_EQ(r.fault, LineFault::none);
    EXPECT_EQ(work.poly.degree, polyline_max_power);
    // The index is the power itself, so each term must be found at its own exponent, the last one
    // at the very top.
    EXPECT_TRUE(same(work.poly.coef[0], re(1_r)) && same(work.poly.coef[1], re(2_r)) &&
                same(work.poly.coef[300], re(3_r)) && same(work.poly.coef[32767], re(4_r)));
    // Samples the gaps, next to a named power at the low end and just below the largest one:
    // powers no term names must read as zero.
    EXPECT_TRUE(same(work.poly.coef[2], re(0_r)) && same(work.poly.coef[32766], re(0_r)));
    polyline_free(work);
}

// Storage reused from a longer line holds nothing of it: a shorter line
// after it reads as it does alone.
TEST(PolyLine, ShorterLineAfterALongerOne)
{
    PolyWork work = {{0, nullptr}, 0};
    std::string longer = "7x^50 + 5x^3 + 1";
    // Leaves 7, 5 and 1 at powers 50, 3 and 0. The next line uses power 3 again but has no
    // constant, so a leftover would show in either place.
    ASSERT_EQ(polyline_read(longer.data(), longer.size(), work).fault, LineFault::none);
    Read r = read_line("x^3 + x", work);
    ASSERT_EQ(r.read.fault, LineFault::none);
    // Four coefficients mean degree 3 and not 50, and the indexing below depends on that size.
    ASSERT_EQ(r.coefs.size(), 4u);
    EXPECT_TRUE(same(r.coefs[0], re(1_r)) && same(r.coefs[1], re(0_r)) && same(r.coefs[2], re(1_r)) &&
                same(r.coefs[3], re(0_r)));
    polyline_free(work);
}

} // namespace
