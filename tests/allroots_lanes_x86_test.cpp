/*
 * Feeds the pair and quad forms of the Horner and coupling kernels the same pseudo-random inputs
 * and compares their outputs bit for bit. The coefficients and points come from fixed seeds, so a
 * failure can be repeated. The AVX2 check has to stay ahead of the quad calls, which would
 * otherwise run on a processor that lacks them.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <vector>

#include "allroots/lanes.hpp"

// The double iteration's kernels, two and four doubles wide, give the same
// bits: the program takes the four-wide ones where the processor has AVX2,
// and every other build (arm64's, one without AVX2) the two-wide ones.

namespace {

// Doubles from a fixed sequence, in [-1, 1).
std::vector<double> values(uint64_t seed, int n)
{
    std::vector<double> v;
    for (int k = 0; k < n; k++) {
        seed = seed * 6364136223846793005u + 1442695040888963407u;
        // The shift leaves 53 bits, which a double holds exactly: 0 gives -1, 2^52 gives 0 and
        // 2^53 - 1 gives 1 - 2^-52.
        v.push_back(static_cast<double>(static_cast<int64_t>(seed >> 11) - (int64_t{1} << 52)) *
                    0x1p-52);
    }
    return v;
}

bool same(double a, double b)
{
    // Comparing bits tells +0 from -0, which == takes as equal, and lets a NaN match the same NaN.
    return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
}

TEST(AllRootsLanes, TwoAndFourWideGiveTheSameBits)
{
    if (!__builtin_cpu_supports("avx2"))
        GTEST_SKIP() << "this processor has no AVX2: the program runs the two-wide kernels alone";
    for (int m : {1, 5, 37, 300}) {
        std::vector<double> re = values(1, m + 1);
        std::vector<double> im = values(2, m + 1);
        std::vector<double> zr = values(3, lanes);
        std::vector<double> zi = values(4, lanes);
        std::vector<double> az;
        for (int l = 0; l < lanes; l++)
            az.push_back(zr[l] * zr[l] + zi[l] * zi[l]);
        DoubleCoefs c = {m, re.data(), im.data()};
        for (bool reversed : {false, true}) {
            Lane two[lanes], four[lanes];
            horner_lanes_pair(c, reversed, zr.data(), zi.data(), az.data(), two);
            horner_lanes_quad(c, reversed, zr.data(), zi.data(), az.data(), four);
            for (int l = 0; l < lanes; l++) {
                EXPECT_TRUE(same(two[l].pr, four[l].pr) && same(two[l].pi, four[l].pi) &&
                            same(two[l].dr, four[l].dr) && same(two[l].di, four[l].di) &&
                            same(two[l].mu, four[l].mu))
                    << "degree " << m << " lane " << l;
            }
        }
        // Point 0 is the end of the array and m / 2 lies inside it, as 150 of 301 for m = 300; for
        // m = 1 both are 0.
        for (int i : {0, m / 2}) {
            double ar = 0, ai = 0, br = 0, bi = 0;
            coupling_pair(re.data(), im.data(), m + 1, i, ar, ai);
            coupling_quad(re.data(), im.data(), m + 1, i, br, bi);
            EXPECT_TRUE(same(ar, br) && same(ai, bi)) << "degree " << m << " point " << i;
        }
    }
}

} // namespace
