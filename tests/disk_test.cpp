// The texts of a root's disk: the radius rounded up, the place of the last
// digit it allows, and a part written to that place.

#include <gtest/gtest.h>

#include <string>

#include "text/disk.hpp"
#include "support/real_literal.hpp"

namespace {

// The returned count must be the length without the terminating zero, which the comparison with
// the string's own length checks on each call.
std::string radius_text(Real r)
{
    char out[disk_text_size];
    int n = disk_radius_text(out, r);
    EXPECT_EQ(n, static_cast<int>(std::string(out).size()));
    return out;
}

// Same check on the count as in radius_text, here for a part written down to the place 10^q.
std::string part_text(Real x, int32_t q)
{
    char out[disk_text_size];
    int n = disk_part_text(out, x, q);
    EXPECT_EQ(n, static_cast<int>(std::string(out).size()));
    return out;
}

struct RadiusCase {
    const char* name;
    Real r;
    const char* text;
    int32_t place;
};

// The smallest q with 10^q >= 2R, for R the radius as written.
TEST(DiskPlace, FromTheRadiusAsWritten)
{
    // The radius goes up to two digits, even when two digits would state it exactly, and the place
    // follows from that text. 4.96e-7 is written 5.0e-07, twice that is exactly 10^-6, and the
    // place is -6; 5.001e-7 is written 5.1e-07, twice that is 1.02e-6, and the place moves to -5.
    const RadiusCase cases[] = {
        {"zero rules out no digit", 0_r, "0", disk_place_none},
        {"just under the boundary", 4.96e-7_r, "5.0e-07", -6},
        {"just over it", 5.001e-7_r, "5.1e-07", -5},
        {"a value equal to its text goes up", 0.25_r, "2.6e-01", 0},
        {"one half exactly: R is above it", 0.5_r, "5.1e-01", 1},
        {"the two digits rounded up", 1.21e-12_r, "1.3e-12", -11},
        {"up into the next power", 9.96e-3_r, "1.0e-02", -1},
        {"six and up needs one more place", 6e-9_r, "6.1e-09", -7},
        {"a radius above one", 50_r, "5.1e+01", 3},
        {"the smallest subnormal", real_bits(1, 0), "3.7e-4951", -4950},
        {"the largest finite value", real_bits(0xFFFFFFFFFFFFFFFF, 0x7FFE), "1.2e+4932", 4933},
    };
    for (const RadiusCase& c : cases) {
        std::string text = radius_text(c.r);
        EXPECT_EQ(text, c.text) << c.name;
        // The place is computed from the text, not from c.r, so that it agrees with the radius as
        // a reader sees it.
        EXPECT_EQ(disk_place(text.c_str()), c.place) << c.name;
    }
    // The text for an infinite radius is passed in directly, apart from the table, whose radii are
    // finite.
    EXPECT_EQ(disk_place("inf"), disk_place_all);
}

struct PartCase {
    const char* name;
    Real x;
    int32_t place;
    const char* text;
};

TEST(DiskPart, WrittenToThePlace)
{
    const Real root_two = 1.41421356237309504880168872420969808_r;
    // The place is the power of ten of the last digit written: 1.5e-7 to the place -11 has four
    // decimals in 1.5000e-07. The limit of 19 digits wins over a finer place, so root_two at -30
    // stops at 10^-18. A carry adds a digit instead of dropping one, as 9.9999 at -2 becomes
    // 10.00. The ties use 0.5, 1.5 and 2.5, which binary holds exactly.
    const PartCase cases[] = {
        {"seven digits", root_two, -6, "1.414214"},
        {"one place coarser", root_two, -5, "1.41421"},
        {"a whole number's place", root_two, 0, "1"},
        {"no more than 19 digits", root_two, -30, "1.414213562373095049"},
        {"the cap with no radius", root_two, disk_place_none, "1.414213562373095049"},
        {"negative", -root_two, -3, "-1.414"},
        {"fixed down to 10^-5", -0.000123456_r, -9, "-0.000123456"},
        {"below it, an exponent", 1.5e-7_r, -11, "1.5000e-07"},
        {"a place above the units", 123456789_r, 3, "1.23457e+08"},
        {"an exponent of three digits", 2.5e-300_r, -302, "2.50e-300"},
        {"rounds to zero", 3e-9_r, -4, "0"},
        {"below half a unit is zero", 4e-5_r, -4, "0"},
        {"above half a unit is one", 6e-5_r, -4, "0.0001"},
        {"a negative value rounding to zero has no sign", -4e-5_r, -4, "0"},
        {"ties to even, down", 0.5_r, 0, "0"},
        {"ties to even, up", 1.5_r, 0, "2"},
        {"ties to even, down again", 2.5_r, 0, "2"},
        {"a carry in fixed notation", 9.9999_r, -2, "10.00"},
        {"a carry in exponent notation", 9.9999e-8_r, -10, "1.000e-07"},
        {"far below the place", 1e-300_r, 5, "0"},
        {"zero", 0_r, -5, "0"},
        {"negative zero", -real_zero, -5, "0"},
        {"the smallest subnormal", real_bits(1, 0), disk_place_none, "3.645199531882474603e-4951"},
        {"the largest finite value", real_bits(0xFFFFFFFFFFFFFFFF, 0x7FFE), disk_place_none,
         "1.189731495357231765e+4932"},
        {"an infinite radius rules out all", root_two, disk_place_all, "0"},
        {"19 digits before the point, fixed", 1234567890123456789_r, 0, "1234567890123456789"},
        {"a place above the units, an exponent", 1234567890123456789_r, 1, "1.23456789012345679e+18"},
        {"18 before it, fixed", 123456789012345678_r, 0, "123456789012345678"},
    };
    for (const PartCase& c : cases)
        EXPECT_EQ(part_text(c.x, c.place), c.text) << c.name;
}

// Without a radius to rule digits out, 19 significant ones, in either
// notation.
TEST(DiskPart, NineteenDigitsAtMost)
{
    // Thirds and sevenths have no finite decimal form, so the digit limit has to end them. The
    // values cover both notations: a third is written in fixed form, the very large and very small
    // ones with an exponent.
    for (Real x : {1_r / 3_r, -2_r / 3_r, 1e-4000_r / 7_r, 1e4000_r / 7_r, 1e-5_r / 3_r}) {
        std::string t = part_text(x, disk_place_none);
        // Cuts off the exponent so that its digits aren't counted. In fixed notation find returns
        // npos, and substr then keeps the whole text.
        std::string mantissa = t.substr(0, t.find('e'));
        int digits = 0;
        // A zero counts only after a nonzero digit, so the one before the point in 0.333 is left
        // out; the sign and the point match neither test.
        for (char c : mantissa)
            digits += (c >= '1' && c <= '9') || (c == '0' && digits > 0);
        EXPECT_EQ(digits, disk_digits_max) << t;
    }
}

} // namespace
