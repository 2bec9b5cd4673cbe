// SoftReal held to the x87 itself: every operation on the edge cases,
// both ways round and with the first negated, and on random pairs.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "real/softreal.hpp"
#include "support/soft_cases.hpp"
#include "support/test_name.hpp"
#include "support/x87_compare.hpp"

// Each row is a test of its own, named by its description; found by
// argument-dependent lookup beside HardCase.
void PrintTo(const HardCase& c, std::ostream* os);
void PrintTo(const HardCase& c, std::ostream* os)
{
    *os << c.name;
}

namespace {

class SoftRealHardCase : public testing::TestWithParam<HardCase> {};

TEST_P(SoftRealHardCase, AgreesWithTheX87)
{
    const HardCase& c = GetParam();
    EXPECT_EQ(x87_mismatches(c.a, c.b), "");
    EXPECT_EQ(x87_mismatches(c.b, c.a), "") << "swapped";
    EXPECT_EQ(x87_mismatches(soft_neg(c.a), c.b), "") << "first negated";
}

INSTANTIATE_TEST_SUITE_P(
    Edges, SoftRealHardCase, testing::ValuesIn(hard_cases),
    [](const testing::TestParamInfo<HardCase>& row) { return test_name_of(row.param.name); });

TEST(SoftReal, RandomOperandsAgreeWithTheX87)
{
    Draw draw;
    int failures = 0;
    // Each pair goes through every operation: some 400000 in all.
    for (int i = 0; i < random_pairs && failures < 20; i++) {
        SoftReal a, b;
        draw.pair(a, b);
        std::string found = x87_mismatches(a, b);
        if (!found.empty()) {
            ADD_FAILURE() << found;
            failures++;
        }
    }
}

} // namespace
