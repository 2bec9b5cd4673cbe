/*
 * Checks allocation, copying, reversal, evaluation, division and derivatives of polynomials with
 * complex coefficients, where element i belongs to z^i. Outside the allocation tests, a Polynomial
 * is laid over a std::vector, so the routines work directly on memory the test can inspect
 * afterwards. A sentinel fills elements beyond the degree to reveal stray writes. Expected values
 * come from small worked tables or from a Horner loop kept in the test itself. Calls that should
 * end the process run in a child, whose exit status and error text are then compared.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <malloc.h>
#include <string>
#include <sys/resource.h>
#include <vector>

#include "poly/derivative.hpp"
#include "poly/eval.hpp"
#include "poly/poly.hpp"
#include "support/build.hpp"
#include "support/child.hpp"
#include "support/exact.hpp"
#include "support/interface.hpp"
#include "support/program.hpp"
#include "support/real_literal.hpp"

namespace {

// Marks storage that must not be written.
const Complex sentinel = {-777.25_r, 999.5_r};

// A polynomial over a vector's storage; elements are given from z^0 up.
Polynomial over(std::vector<Complex>& coefs, int16_t degree)
{
    // The view borrows the vector's memory: it must not go to poly_free, and it dangles once the
    // vector reallocates or dies.
    return {degree, coefs.data()};
}

TEST(PolyStorage, AllocGivesDegreePlusOneElements)
{
    // The smallest polynomial, an ordinary one, and the top of int16_t, where degree + 1 = 32768
    // no longer fits the type of the degree.
    for (int16_t degree : {int16_t{0}, int16_t{3}, int16_t{32767}}) {
        Polynomial p = {degree, nullptr};
        poly_alloc(p);
        ASSERT_NE(p.coef, nullptr);
        EXPECT_EQ(p.degree, degree);
        // The allocator may round a request up, so the usable size is a lower-bound check and not
        // an equality.
        EXPECT_GE(malloc_usable_size(p.coef), (degree + 1u) * sizeof(Complex)) << degree;
        poly_free(p);
        EXPECT_EQ(p.coef, nullptr);
    }
}

TEST(PolyStorage, CountBelowOneIsTheMemoryStop)
{
    // The element count is degree + 1, so these ask for 0, -1 and -32767 elements.
    for (int16_t degree : {int16_t{-1}, int16_t{-2}, int16_t{-32768}}) {
        // The stop ends the process that calls poly_alloc, so each degree gets a child of its own
        // and the test goes on to the next one.
        ChildResult r = run_in_child([&] {
            Polynomial p = {degree, nullptr};
            poly_alloc(p);
        });
        EXPECT_EQ(r.status, 1) << degree;
        EXPECT_EQ(r.err, no_memory) << degree;
    }
}

TEST(PolyStorage, StorageThatCannotBeHadIsTheMemoryStop)
{
    if (address_sanitized)
        GTEST_SKIP() << "the address sanitizer reserves the address space itself";
    if (program_emulated)
        GTEST_SKIP() << "under the emulator a limit of the address space binds the emulator's "
                        "own reservations, not the suite's storage";
    // The limit is set inside the child because it would otherwise starve the tests that run after
    // this one.
    ChildResult r = run_in_child([] {
        // Leave the process no room for a 1 MiB block.
        struct rlimit lim;
        // Reading the limits first keeps the hard limit as it is; only the soft one is changed
        // below.
        getrlimit(RLIMIT_AS, &lim);
        FILE* statm = fopen("/proc/self/statm", "r");
        unsigned long pages = 0;
        // Status 3 keeps a failed setup apart from the memory stop, which is status 1.
        if (statm == nullptr || fscanf(statm, "%lu", &pages) != 1)
            exit(3);
        fclose(statm);
        // The first field of statm is the total program size in pages. With 2000 pages the limit
        // becomes 2000 * 4096 + 65536 = 8257536 bytes, which leaves 64 KiB to grow, far less than
        // one block.
        lim.rlim_cur = pages * 4096UL + 64 * 1024;
        setrlimit(RLIMIT_AS, &lim);
        // Free blocks already in the heap may serve the first requests; the
        // blocks are kept, so the address space runs out within a few hundred.
        for (int k = 0; k < 100000; k++) {
            // A fresh p on each pass drops the previous pointer without freeing it, which is what
            // uses the space up.
            Polynomial p = {32767, nullptr};
            poly_alloc(p);
        }
    });
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, no_memory);
}

TEST(PolyStorage, ReverseAndCopy)
{
    // Six elements serve all three degrees below; whatever lies above the degree in use must come
    // through unchanged.
    std::vector<Complex> a = {{0_r, 1_r}, {1_r, 0_r}, {2_r, -2_r},
                              {3_r, 3_r}, {4_r, 0_r}, sentinel};
    // Degree 3: a0 a1 a2 a3 -> a3 a2 a1 a0, elements above untouched.
    std::vector<Complex> c = a;
    // The view shares c's storage, so the reversal shows up in c while a keeps the original order
    // for comparison.
    Polynomial p = over(c, 3);
    poly_reverse(p);
    expect_same(c[0], a[3], "c[0]");
    expect_same(c[1], a[2], "c[1]");
    expect_same(c[2], a[1], "c[2]");
    expect_same(c[3], a[0], "c[3]");
    expect_same(c[4], a[4], "c[4]");
    expect_same(c[5], sentinel, "c[5]");
    // Degree 4 keeps its middle element; twice gives the first order back.
    c = a;
    p = over(c, 4);
    poly_reverse(p);
    expect_same(c[2], a[2], "c[2]");
    expect_same(c[0], a[4], "c[0]");
    expect_same(c[4], a[0], "c[4]");
    poly_reverse(p);
    // Runs to index 5 so that the sentinel above degree 4 is checked as well.
    for (int i = 0; i < 6; i++)
        expect_same(c[i], a[i], "c[i]");
    // Degree 0 leaves the single coefficient as it was.
    c = a;
    p = over(c, 0);
    poly_reverse(p);
    expect_same(c[0], a[0], "c[0]");
    expect_same(c[1], a[1], "c[1]");
}

TEST(PolyStorage, ReversedIsACopyInStorageOfItsOwn)
{
    std::vector<Complex> a = {{0_r, 1_r}, {1_r, 0_r}, {2_r, -2_r}, sentinel};
    const std::vector<Complex> before = a;
    Polynomial q = poly_reversed(over(a, 2));
    // This has to stop the test on failure: with shared storage, the poly_free at the end would
    // release memory the vector owns.
    ASSERT_NE(q.coef, a.data());
    EXPECT_EQ(q.degree, 2);
    expect_same(q.coef[0], a[2], "q0");
    expect_same(q.coef[1], a[1], "q1");
    expect_same(q.coef[2], a[0], "q2");
    for (size_t i = 0; i < a.size(); i++)
        expect_same(a[i], before[i], "the source is only read");
    // The reversed copy belongs to the caller, unlike the views made by over.
    poly_free(q);
}

TEST(PolyStorage, CopyTakesTheSourceDegreeAndOnlyItsElements)
{
    std::vector<Complex> src = {{1_r, 2_r}, {3_r, 4_r}, {5_r, 6_r}};
    std::vector<Complex> dst(6, sentinel);
    // The destination starts with degree 5 over six elements, so both the lowered degree and the
    // three untouched elements above it can be seen.
    Polynomial d = {5, dst.data()};
    poly_copy(d, over(src, 2));
    EXPECT_EQ(d.degree, 2);
    for (int i = 0; i <= 2; i++)
        expect_same(dst[i], src[i], "dst[i]");
    for (int i = 3; i < 6; i++)
        expect_same(dst[i], sentinel, "dst[i]");
}

// Horner written out in the test, z first in each product.
Complex literal_horner(const std::vector<Complex>& a, int n, Complex z)
{
    // Starts from the leading coefficient and folds in one lower coefficient per pass as b = z*b +
    // a[k]. For x^2 - 3x + 2 at 1, b runs 1, then 1 - 3 = -2, then -2 + 2 = 0. With n = 0 the loop
    // is skipped and a[0] is the value; elements above n are not read.
    Complex b = a[n];
    for (int k = n - 1; k >= 0; k--) {
        Complex zb = {z.re * b.re - z.im * b.im, z.re * b.im + z.im * b.re};
        b = {zb.re + a[k].re, zb.im + a[k].im};
    }
    return b;
}

// One division by (x - z). The quotient has one element fewer than coef, so it is empty for a
// constant.
struct DivideCase {
    const char* name;
    std::vector<Complex> coef; // from z^0 up
    Complex z;
    std::vector<Complex> quotient; // from z^0 up
    Complex remainder;
};

TEST(PolyEval, SyntheticDivision)
{
    // The degree 1 row works out as (1 + i)(2 + 3i) = -1 + 5i, and adding 5 - i gives 4 + 4i.
    const DivideCase cases[] = {
        {"x^2 - 3x + 2 at 1: x - 2, remainder 0",
         {{2_r, 0_r}, {-3_r, 0_r}, {1_r, 0_r}},
         {1_r, 0_r},
         {{-2_r, 0_r}, {1_r, 0_r}},
         {0_r, 0_r}},
        {"x^2 + 1 at i: x + i, remainder exactly 0",
         {{1_r, 0_r}, {0_r, 0_r}, {1_r, 0_r}},
         {0_r, 1_r},
         {{0_r, 1_r}, {1_r, 0_r}},
         {0_r, 0_r}},
        {"degree 1: the quotient is a1, the value z*a1 + a0",
         {{5_r, -1_r}, {2_r, 3_r}},
         {1_r, 1_r},
         {{2_r, 3_r}},
         {4_r, 4_r}},
        {"degree 0: no quotient, the value a0", {{5_r, -1_r}}, {7_r, 7_r}, {}, {5_r, -1_r}},
    };
    for (const DivideCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Complex> a = c.coef;
        std::vector<Complex> q(4, sentinel);
        // Degree 99 matches neither the four elements of q nor any expected result, so the degree
        // check passes only if poly_divide sets it.
        Polynomial quotient = {99, q.data()};
        Complex rem = sentinel;
        poly_divide(over(a, static_cast<int16_t>(a.size() - 1)), c.z, quotient, rem);
        // A constant has size 1, so its quotient must report degree -1.
        EXPECT_EQ(quotient.degree, static_cast<int16_t>(a.size()) - 2);
        // Covers all four elements: those past the expected quotient must still hold the sentinel.
        for (size_t k = 0; k < q.size(); k++)
            expect_same(q[k], k < c.quotient.size() ? c.quotient[k] : sentinel, "quotient element");
        expect_same(rem, c.remainder, "remainder");
    }
}

TEST(PolyEval, Values)
{
    std::vector<Complex> a = {{-1.5_r, 2_r},   {0.1_r, -0.3_r}, {7_r, 0_r},
                              {-2_r, 1e-3_r}, {1e10_r, -3_r},   sentinel};
    const std::vector<Complex> before = a;
    // At zero every product vanishes and only a[0] is left; both its parts are nonzero, so the
    // sign of a zero cannot matter.
    expect_same(poly_eval(over(a, 4), {0_r, 0_r}), a[0], "poly_eval(over(a, 4), {0, 0})");
    expect_same(poly_eval(over(a, 0), {3_r, -9_r}), a[0], "poly_eval(over(a, 0), {3, -9})");
    // Points with large and awkward parts, against the literal loop.
    for (Complex z : {Complex{1_r / 3_r, -2_r / 7_r}, Complex{12345.678_r, -9876.5_r},
                      Complex{-1e30_r, 1e-30_r}}) {
        // At the last point the leading term is near 1e10 * (1e30)^4 = 1e130 in size, while the
        // imaginary part of z is only 1e-30.
        expect_same(poly_eval(over(a, 4), z), literal_horner(a, 4, z), "poly_eval(over(a, 4), z)");
        // The same storage seen as degree 3; a[4] must have no influence.
        expect_same(poly_eval(over(a, 3), z), literal_horner(a, 3, z), "poly_eval(over(a, 3), z)");
    }
    for (size_t i = 0; i < a.size(); i++)
        expect_same(a[i], before[i], "a[i]");
}

// The coefficients run from z^0 up; d1 and d2 are the first and second derivative expected at z.
struct DerivativeCase {
    const char* name;
    std::vector<Complex> a;
    Complex z, d1, d2;
};

TEST(PolyDerivative, Table)
{
    // All parts are short binary fractions, so the products and sums of the expected values carry
    // no rounding.
    const Complex a0 = {2.5_r, -1_r}, a1 = {-3_r, 0.5_r}, a2 = {1.25_r, 2_r},
                  a3 = {0.75_r, -0.25_r};
    const Complex z = {1.5_r, -2_r};
    // The expected values, written out: 2a2*z + a1, 2a2, 6a3*z + 2a2.
    auto lin = [](Complex m, Complex zz, Complex c) {
        // Computes m*zz + c. For degree 2, m = 2.5 + 4i and zz = 1.5 - 2i give 11.75 + i, and
        // adding a1 = -3 + 0.5i gives 8.75 + 1.5i.
        return Complex{c.re + (m.re * zz.re - m.im * zz.im), c.im + (m.re * zz.im + m.im * zz.re)};
    };
    const Complex two_a2 = {real_from_int(2) * a2.re, real_from_int(2) * a2.im};
    const Complex six_a3 = {real_from_int(6) * a3.re, real_from_int(6) * a3.im};
    // The cubic's first derivative is passed to literal_horner as the coefficients a1, 2a2, 3a3.
    // For x^3 the values are 3z^2 and 6z: 12 and 12 at 2, -3 and 6i at i.
    const DerivativeCase cases[] = {
        {"degree 0", {a0}, z, {0_r, 0_r}, {0_r, 0_r}},
        {"degree 1", {a0, a1}, z, a1, {0_r, 0_r}},
        {"degree 2", {a0, a1, a2}, z, lin(two_a2, z, a1), two_a2},
        {"degree 3: p'' linear",
         {a0, a1, a2, a3},
         z,
         literal_horner({a1, two_a2, {real_from_int(3) * a3.re, real_from_int(3) * a3.im}}, 2, z),
         lin(six_a3, z, two_a2)},
        {"x^3 at 2",
         {{0_r, 0_r}, {0_r, 0_r}, {0_r, 0_r}, {1_r, 0_r}},
         {2_r, 0_r},
         {12_r, 0_r},
         {12_r, 0_r}},
        {"x^3 at i",
         {{0_r, 0_r}, {0_r, 0_r}, {0_r, 0_r}, {1_r, 0_r}},
         {0_r, 1_r},
         {-3_r, 0_r},
         {0_r, 6_r}},
    };
    for (const DerivativeCase& c : cases) {
        // A working copy gives over the non-const vector it needs and leaves c.a as the reference
        // for the check that nothing was written.
        std::vector<Complex> a = c.a;
        Polynomial p = over(a, static_cast<int16_t>(a.size() - 1));
        expect_same(poly_eval_d1(p, c.z), c.d1, std::string(c.name) + ": p'");
        expect_same(poly_eval_d2(p, c.z), c.d2, std::string(c.name) + ": p''");
        for (size_t i = 0; i < a.size(); i++)
            expect_same(a[i], c.a[i], "a[i]");
    }
    // Too small a degree gives +0 in both parts.
    std::vector<Complex> c = {a0, a1};
    Complex d = poly_eval_d2(over(c, 1), z);
    expect_same(d, Complex{0_r, 0_r}, "p'' of degree 1");
    // The storage still holds a1, which a view of degree 0 must not pick up.
    d = poly_eval_d1(over(c, 0), z);
    expect_same(d, Complex{0_r, 0_r}, "p' of degree 0");
}

TEST(PolyDerivative, HighDegreeAgainstWrittenOutCoefficients)
{
    std::vector<Complex> a;
    // Thirds, sevenths and the like do not fit a binary fraction, so these coefficients bring
    // rounding into play, unlike those of the table.
    for (int k = 0; k <= 9; k++)
        a.push_back({1_r / real_from_int(k + 1), real_from_int(k % 3) - 1_r / 7_r});
    a.push_back(sentinel);
    std::vector<Complex> d1c, d2c;
    // Element k of the first derivative is (k + 1) * a[k + 1], which gives nine elements for
    // degree 9.
    for (int k = 0; k <= 8; k++)
        d1c.push_back({real_from_int(k + 1) * a[k + 1].re, real_from_int(k + 1) * a[k + 1].im});
    // The two factors are multiplied as integers first, so each part takes a single real
    // multiplication; the last element is 8 * 9 = 72 times a[9].
    for (int k = 0; k <= 7; k++)
        d2c.push_back({real_from_int((k + 1) * (k + 2)) * a[k + 2].re,
                       real_from_int((k + 1) * (k + 2)) * a[k + 2].im});
    Polynomial p = over(a, 9);
    for (Complex z : {Complex{0.3_r, -1.1_r}, Complex{-2.5_r, 0.125_r}}) {
        expect_same(poly_eval_d1(p, z), literal_horner(d1c, 8, z), "poly_eval_d1(p, z)");
        expect_same(poly_eval_d2(p, z), literal_horner(d2c, 7, z), "poly_eval_d2(p, z)");
    }
    expect_same(a[10], sentinel, "a[10]");
}

TEST(PolyDerivative, LargestDegreeFactorIsExact)
{
    // At degree 32767 the factors reach 32766 * 32767, far beyond 16 bits:
    // p = z^32767 gives p'(1) = 32767 and p''(1) = 32767 * 32766 exactly.
    std::vector<Complex> a(32768, Complex{0_r, 0_r});
    a[32767] = {1_r, 0_r};
    Polynomial p = over(a, 32767);
    // At z = 1 Horner hands the leading value on unchanged through the zero coefficients, so the
    // result is the factor itself.
    Complex d2 = poly_eval_d2(p, {1_r, 0_r});
    // The product is 1073643522, which fits a 32-bit signed integer but not a 16-bit one.
    expect_same(d2.re, 32767_r * 32766_r, "p''(1)");
    // Compared by value, so a zero of either sign passes.
    EXPECT_TRUE(d2.im == real_zero);
    Complex d1 = poly_eval_d1(p, {1_r, 0_r});
    expect_same(d1.re, 32767_r, "p'(1)");
}

} // namespace
