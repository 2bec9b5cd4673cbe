// The zero roots and the zero leading coefficients taken off a polynomial
// in place, on every build of the arithmetic.

#include <gtest/gtest.h>

#include <vector>

#include "poly/trim.hpp"
#include "support/same.hpp"

namespace {

// Both lists run from z^0 up, so zero roots are zeros at the front and zero leading coefficients
// are zeros at the back.
struct TrimRow {
    const char* name;
    std::vector<Complex> before; // element i is the coefficient of z^i
    std::vector<Complex> after;
};

// Written so in every build of the arithmetic: small whole parts, and the
// two values that are not.
Complex whole(int re, int im)
{
    // An int has no negative zero, so whole(0, 0) gives plain zeros; rows that need a signed zero
    // spell out their parts.
    return {real_from_int(re), real_from_int(im)};
}

constexpr Real tiny = real_bits(1, 0x0000); // the smallest subnormal, not zero

// Trims a copy of each row in place and then checks the degree, the storage address and the
// remaining elements, in that order.
TEST(TrimZeroRoots, RemovesZeroLowOrderAndLeadingCoefficients)
{
    const Real negative_zero = -real_zero;
    // Trimming works inward from both ends and stops at the first nonzero coefficient. From 0, 3,
    // 0, 1 only the first zero goes, leaving 3, 0, 1 and taking the degree from 3 to 2. A
    // coefficient counts as zero only if both parts are zero, of either sign. When everything is
    // zero one element stays, so the degree never falls below 0.
    const TrimRow rows[] = {
        {"none to remove", {whole(2, 0), whole(-3, 0), whole(1, 0)},
         {whole(2, 0), whole(-3, 0), whole(1, 0)}},
        {"one zero root", {whole(0, 0), whole(-1, 0), whole(1, 0)}, {whole(-1, 0), whole(1, 0)}},
        {"two zero roots", {whole(0, 0), whole(0, 0), whole(-1, 0), whole(1, 0)},
         {whole(-1, 0), whole(1, 0)}},
        {"negative zeros count",
         {{negative_zero, negative_zero}, {real_zero, negative_zero}, whole(5, 1)}, {whole(5, 1)}},
        {"kept negative zeros keep their sign",
         {whole(0, 0), {real_one, negative_zero}, {negative_zero, real_one}},
         {{real_one, negative_zero}, {negative_zero, real_one}}},
        {"a zero above a nonzero stays", {whole(0, 0), whole(3, 0), whole(0, 0), whole(1, 0)},
         {whole(3, 0), whole(0, 0), whole(1, 0)}},
        {"imaginary part alone is nonzero", {whole(0, 2), whole(1, 0)}, {whole(0, 2), whole(1, 0)}},
        {"subnormal is nonzero", {{real_zero, tiny}, whole(1, 0)}, {{real_zero, tiny}, whole(1, 0)}},
        {"leading coefficient alone", {whole(0, 0), whole(0, 0), whole(7, 0)}, {whole(7, 0)}},
        {"all zero keeps the leading one", {whole(0, 0), whole(0, 0), whole(0, 0)}, {whole(0, 0)}},
        {"degree zero", {whole(0, 0)}, {whole(0, 0)}},
        {"zero leading coefficient goes", {whole(-1, 0), whole(1, 0), whole(0, 0)},
         {whole(-1, 0), whole(1, 0)}},
        {"leading and trailing zeros both go", {whole(0, 0), whole(1, 0), whole(0, 0)},
         {whole(1, 0)}},
        {"several zero leading coefficients",
         {whole(2, 1), whole(-1, 0), whole(0, 0), {negative_zero, real_zero}, whole(0, 0)},
         {whole(2, 1), whole(-1, 0)}},
        {"degree one with zero leading is its constant", {whole(3, 0), whole(0, 0)},
         {whole(3, 0)}},
        {"zero amid the coefficients stays",
         {whole(1, 0), whole(0, 0), whole(1, 0), whole(0, 0)},
         {whole(1, 0), whole(0, 0), whole(1, 0)}},
        {"subnormal leading coefficient stays", {whole(1, 0), {tiny, real_zero}},
         {whole(1, 0), {tiny, real_zero}}},
    };
    for (const TrimRow& r : rows) {
        std::vector<Complex> storage = r.before;
        // A row of one element gives degree 0; an empty row would give -1, so before must not be
        // empty.
        Polynomial p = {static_cast<int16_t>(storage.size() - 1), storage.data()};
        poly_trim_zero_roots(p);
        // Stops the test on a mismatch, since the element loop below relies on the expected
        // length.
        ASSERT_EQ(p.degree, static_cast<int16_t>(r.after.size() - 1)) << r.name;
        // The kept coefficients must move down to the start of the block. Advancing the pointer
        // instead would leave coef pointing inside it.
        EXPECT_EQ(p.coef, storage.data()) << r.name;
        for (size_t i = 0; i < r.after.size(); i++)
            EXPECT_TRUE(same(p.coef[i], r.after[i])) << r.name << " element " << i;
    }
}

} // namespace
