/*
 * Runs the root solver on a table of generated polynomials and compares the disk count and a
 * 64-bit hash with stored values. Each row's closure builds coefficients, lowest degree first;
 * digest_of solves them, folds the disks into the hash in list order and frees the list. A mere
 * reordering of disks therefore changes the input to the hash, just as a changed last bit does.
 */
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "allroots/allroots.hpp"
#include "support/real_literal.hpp"
#include "support/test_name.hpp"

// Every build gives the same bits: the disks of generated polynomials, as a
// hash of all their bits (centers, radii, multiplicities, in order), made by
// one build and held here for the others (the x87's, the software type's,
// arm64's and Windows'). RAIZ_PRINT_BITS=1 prints the rows as they come
// out, for a new table after a change meant to change the bits.

namespace {

using Coefs = std::vector<Complex>;

// A fixed sequence of integers in [-2^20, 2^20], the same everywhere.
struct Sequence {
    uint64_t state;
    int64_t next()
    {
        state = state * 6364136223846793005u + 1442695040888963407u;
        // The top 21 bits give 0 to 2^21 - 1, so the result runs from -2^20 to 2^20 - 1.
        return static_cast<int64_t>(state >> 43) - (int64_t{1} << 20);
    }
};

// Parts are integers times 2^(scale - 20), so at most 2^scale in size. The same seed with another
// scale gives the same polynomial times a power of two.
Coefs dense(int degree, uint64_t seed, int scale)
{
    Sequence s = {seed};
    Coefs c;
    for (int k = 0; k <= degree; k++) {
        Real re = real_from_int(s.next()) * pow2(scale - 20);
        Real im = real_from_int(s.next()) * pow2(scale - 20);
        c.push_back({re, im});
    }
    return c;
}

// prod (z - roots[k]) for small integer roots, exact (20! < 2^63).
Coefs integer_roots(const std::vector<int>& roots)
{
    Coefs c = {{1_r, 0_r}};
    for (int r : roots) {
        c.insert(c.begin(), {0_r, 0_r});
        // The insert multiplied by z; this subtracts r times the old polynomial. j must ascend so
        // that c[j + 1] is still the old value: {-1, 1} with r = 1 becomes {0, -1, 1}, then {1,
        // -2, 1}.
        for (size_t j = 0; j + 1 < c.size(); j++)
            c[j].re = c[j].re - real_from_int(r) * c[j + 1].re;
    }
    return c;
}

std::vector<int> one_to(int n)
{
    std::vector<int> r;
    for (int k = 1; k <= n; k++)
        r.push_back(k);
    return r;
}

Coefs binomial(int n, Real a)
{
    Coefs c(static_cast<size_t>(n) + 1, {0_r, 0_r});
    c[0] = {a, 0_r};
    c[static_cast<size_t>(n)] = {1_r, 0_r};
    return c;
}

uint64_t mix(uint64_t h, uint64_t v)
{
    // Shifts take the low byte first whatever the machine's byte order.
    for (int b = 0; b < 8; b++) {
        h ^= (v >> (8 * b)) & 0xFF;
        h *= 1099511628211u;
    }
    return h;
}

uint64_t mix_real(uint64_t h, Real x)
{
    // Hashes the two fields, not the object's memory, so padding cannot enter.
    RealBits b = real_bits_of(x);
    return mix(mix(h, b.significand), b.sign_exponent);
}

struct Digest {
    int32_t count;
    uint64_t hash;
};

Digest digest_of(Coefs c)
{
    RootList list;
    // The degree is the size less one, so c must not be empty.
    allroots_solve({static_cast<int16_t>(c.size() - 1), c.data()}, list);
    uint64_t h = 14695981039346656037u;
    for (int32_t i = 0; i < list.count; i++) {
        const RootDisk& d = list.disks[i];
        h = mix(mix_real(mix_real(mix_real(h, d.center.re), d.center.im), d.radius),
                static_cast<uint64_t>(d.mult));
    }
    Digest out = {list.count, h};
    allroots_free(list);
    return out;
}

struct BitsCase {
    std::string name;
    std::function<Coefs()> make;
    int32_t count;
    uint64_t hash;
};

std::vector<BitsCase> bits_cases()
{
    // Counts are of disks, not roots: (z - 1)^6 gives one. The three degree 60 rows share seed 3
    // and one hash, since scaling by a power of two moves no root.
    return {
        {"dense degree 1", [] { return dense(1, 1, 0); }, 1, 0xa2af8a673fbf049au},
        {"dense degree 7", [] { return dense(7, 2, 0); }, 7, 0x0936975dc869a0f6u},
        {"dense degree 60", [] { return dense(60, 3, 0); }, 60, 0x34ee74039356b104u},
        {"dense degree 400", [] { return dense(400, 4, 0); }, 400, 0x78c505ad7b1ffc42u},
        {"dense degree 60 times 2^16000", [] { return dense(60, 3, 16000); }, 60,
         0x34ee74039356b104u},
        {"dense degree 60 times 2^-16400", [] { return dense(60, 3, -16400); }, 60,
         0x34ee74039356b104u},
        {"Wilkinson degree 20", [] { return integer_roots(one_to(20)); }, 20, 0x7a6ba6f559435a44u},
        {"(z - 1)^6", [] { return integer_roots(std::vector<int>(6, 1)); }, 1, 0x62a142168519e99fu},
        {"z^64 - 1", [] { return binomial(64, -1_r); }, 64, 0xc13b4a1e688da18du},
        {"z^5 + 2^-16000", [] { return binomial(5, pow2(-16000)); }, 5, 0x3fc27294ac4468efu},
        {"zero roots and a cluster",
         [] {
             Coefs c = integer_roots(std::vector<int>(3, 1));
             c.insert(c.begin(), {0_r, 0_r});
             // A zero leading coefficient: the degree passed is 5, though the polynomial is z(z -
             // 1)^3.
             c.push_back({0_r, 0_r});
             return c;
         },
         2, 0xf01415e310adc28eu},
    };
}

class AllRootsBits : public testing::TestWithParam<BitsCase> {};

TEST_P(AllRootsBits, AreTheTablesOnEveryBuild)
{
    const BitsCase& e = GetParam();
    Digest d = digest_of(e.make());
    if (getenv("RAIZ_PRINT_BITS") != nullptr)
        printf("        {\"%s\", ..., %d, 0x%016" PRIx64 "u},\n", e.name.c_str(), d.count, d.hash);
    EXPECT_EQ(d.count, e.count);
    EXPECT_EQ(d.hash, e.hash) << std::hex << d.hash;
}

// GoogleTest wants unique names of letters, digits and underscores; the table's hold spaces and
// signs.
std::string row_name(const testing::TestParamInfo<BitsCase>& row)
{
    return test_name_of(row.param.name);
}

INSTANTIATE_TEST_SUITE_P(Table, AllRootsBits, testing::ValuesIn(bits_cases()), row_name);

} // namespace
