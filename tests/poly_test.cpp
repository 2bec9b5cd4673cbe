/*
 * Exercises polynomial storage, Horner evaluation, synthetic division and the first two
 * derivatives, with inputs built from long double literals through cx and real_of. Vectors own the
 * coefficients and over lends them to the routines, which lets each test look for changes in the
 * result, in the source and in the sentinel elements past the degree. Results are held against
 * tables or against literal_horner, which evaluates independently of the routines under test.
 * Requests for memory that must fail are made in a child process, because they end the process
 * that makes them.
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
#include "support/child.hpp"
#include "support/exact.hpp"
#include "support/literal.hpp"

namespace {

// The whole error output must equal this text, including the leading newlines and the bell, so a
// change of wording or of the source encoding shows up as a failure.
const std::string memory_message = "\n\n\aERRO: Nâo há memória suficiente.\n";
// Marks storage that must not be written.
const Complex sentinel = cx(-777.25L, 999.5L);

// A polynomial over a vector's storage; elements are given from z^0 up.
Polynomial over(std::vector<Complex>& coefs, int16_t degree)
{
    // No ownership passes here. The vector must outlive the view and must not reallocate while the
    // view is in use.
    return {degree, coefs.data()};
}

TEST(PolyStorage, AllocGivesDegreePlusOneElements)
{
    // Degree 32767 is the largest an int16_t holds and needs 32768 elements, a count that must be
    // worked out in a wider type.
    for (int16_t degree : {int16_t{0}, int16_t{3}, int16_t{32767}}) {
        Polynomial p = {degree, nullptr};
        poly_alloc(p);
        // Checked before the size, since malloc_usable_size of a null pointer would say nothing
        // useful about the block.
        ASSERT_NE(p.coef, nullptr);
        EXPECT_EQ(p.degree, degree);
        EXPECT_GE(malloc_usable_size(p.coef), (degree + 1u) * sizeof(Complex)) << degree;
        poly_free(p);
        // poly_free also clears the pointer, so a released polynomial does not keep a stale
        // address.
        EXPECT_EQ(p.coef, nullptr);
    }
}

TEST(PolyStorage, CountBelowOneIsTheMemoryStop)
{
    // Degree -1 is the boundary, a count of exactly 0; the other two ask for negative counts.
    for (int16_t degree : {int16_t{-1}, int16_t{-2}, int16_t{-32768}}) {
        // Each request is expected to end its process with status 1, so the parent only collects
        // the status and the error text.
        ChildResult r = run_in_child([&] {
            Polynomial p = {degree, nullptr};
            poly_alloc(p);
        });
        EXPECT_EQ(r.status, 1) << degree;
        EXPECT_EQ(r.err, memory_message) << degree;
    }
}

TEST(PolyStorage, StorageThatCannotBeHadIsTheMemoryStop)
{
#if defined(__SANITIZE_ADDRESS__)
    // Chosen at compile time: under the address sanitizer the branch that limits the address space
    // is not built at all.
    GTEST_SKIP() << "the address sanitizer reserves the address space itself";
#else
    ChildResult r = run_in_child([] {
        // Leave the process no room for a 1 MiB block.
        struct rlimit lim;
        getrlimit(RLIMIT_AS, &lim);
        FILE* statm = fopen("/proc/self/statm", "r");
        unsigned long pages = 0;
        // A failure to read the size exits with 3, which the status check below cannot mistake for
        // the expected 1.
        if (statm == nullptr || fscanf(statm, "%lu", &pages) != 1)
            exit(3);
        fclose(statm);
        // The current size in bytes, taking 4096 per page, plus 64 KiB. A program of 1000 pages
        // gets 4096000 + 65536 = 4161536 bytes, so a new 1 MiB mapping does not fit.
        lim.rlim_cur = pages * 4096UL + 64 * 1024;
        setrlimit(RLIMIT_AS, &lim);
        // Free blocks already in the heap may serve the first requests; the
        // blocks are kept, so the address space runs out within a few hundred.
        for (int k = 0; k < 100000; k++) {
            // The pointer is given up at the end of each pass on purpose, as freeing the block
            // would let the next request reuse it and the loop would never run out.
            Polynomial p = {32767, nullptr};
            poly_alloc(p);
        }
    });
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, memory_message);
#endif
}

TEST(PolyStorage, ReverseAndCopy)
{
    // Distinct coefficients make any wrong swap visible; the last element marks the storage above
    // degree 4.
    std::vector<Complex> a = {cx(0, 1), cx(1, 0), cx(2, -2), cx(3, 3), cx(4, 0), sentinel};
    // Degree 3: a0 a1 a2 a3 -> a3 a2 a1 a0, elements above untouched.
    std::vector<Complex> c = a;
    // Only c is changed through the view; a stays as the record of the first order.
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
    // The view is made anew after c is assigned, so it takes c's current storage and the new
    // degree.
    p = over(c, 4);
    poly_reverse(p);
    expect_same(c[2], a[2], "c[2]");
    expect_same(c[0], a[4], "c[0]");
    expect_same(c[4], a[0], "c[4]");
    poly_reverse(p);
    for (int i = 0; i < 6; i++)
        expect_same(c[i], a[i], "c[i]");
    // Degree 0 leaves the single coefficient as it was.
    c = a;
    p = over(c, 0);
    // Nothing is to be swapped here, so c[1], which lies above the degree, must also stay.
    poly_reverse(p);
    expect_same(c[0], a[0], "c[0]");
    expect_same(c[1], a[1], "c[1]");
}

TEST(PolyStorage, ReversedIsACopyInStorageOfItsOwn)
{
    std::vector<Complex> a = {cx(0, 1), cx(1, 0), cx(2, -2), sentinel};
    const std::vector<Complex> before = a;
    // The source view covers three of the four elements; the loop below checks the fourth too, so
    // a write past the degree would be noticed.
    Polynomial q = poly_reversed(over(a, 2));
    ASSERT_NE(q.coef, a.data());
    EXPECT_EQ(q.degree, 2);
    expect_same(q.coef[0], a[2], "q0");
    expect_same(q.coef[1], a[1], "q1");
    expect_same(q.coef[2], a[0], "q2");
    for (size_t i = 0; i < a.size(); i++)
        expect_same(a[i], before[i], "the source is only read");
    // The copy was allocated by poly_reversed and has no other owner.
    poly_free(q);
}

TEST(PolyStorage, CopyTakesTheSourceDegreeAndOnlyItsElements)
{
    std::vector<Complex> src = {cx(1, 2), cx(3, 4), cx(5, 6)};
    std::vector<Complex> dst(6, sentinel);
    // Room for six elements but a source of three: the copy must bring the degree down from 5 to 2
    // and leave dst[3] to dst[5] alone.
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
    // b holds the value of the part read so far, and each pass turns it into z*b + a[k]. For x^2 +
    // 1 at i, b goes 1, then i, then i*i + 1 = 0. The product is finished in zb before b is
    // overwritten, since both of its parts need the old b.
    Complex b = a[n];
    for (int k = n - 1; k >= 0; k--) {
        Complex zb = {z.re * b.re - z.im * b.im, z.re * b.im + z.im * b.re};
        b = {zb.re + a[k].re, zb.im + a[k].im};
    }
    return b;
}

// Input and expected outcome of one division; quotient lists only the elements that should be
// written.
struct DivideCase {
    const char* name;
    std::vector<Complex> coef; // from z^0 up
    Complex z;
    std::vector<Complex> quotient; // from z^0 up
    Complex remainder;
};

TEST(PolyEval, SyntheticDivision)
{
    // In the first row the running values 1, -2, 0 give the quotient x - 2, stored as -2, 1, and
    // the remainder 0. A constant has no quotient, and its value does not depend on z.
    const DivideCase cases[] = {
        {"x^2 - 3x + 2 at 1: x - 2, remainder 0", {cx(2, 0), cx(-3, 0), cx(1, 0)}, cx(1, 0),
         {cx(-2, 0), cx(1, 0)}, cx(0, 0)},
        {"x^2 + 1 at i: x + i, remainder exactly 0", {cx(1, 0), cx(0, 0), cx(1, 0)}, cx(0, 1),
         {cx(0, 1), cx(1, 0)}, cx(0, 0)},
        {"degree 1: the quotient is a1, the value z*a1 + a0", {cx(5, -1), cx(2, 3)}, cx(1, 1),
         {cx(2, 3)}, cx(4, 4)},
        {"degree 0: no quotient, the value a0", {cx(5, -1)}, cx(7, 7), {}, cx(5, -1)},
    };
    for (const DivideCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Complex> a = c.coef;
        std::vector<Complex> q(4, sentinel);
        // The starting degree is deliberately wrong, so a routine that left it alone would be
        // caught.
        Polynomial quotient = {99, q.data()};
        Complex rem = sentinel;
        poly_divide(over(a, static_cast<int16_t>(a.size() - 1)), c.z, quotient, rem);
        EXPECT_EQ(quotient.degree, static_cast<int16_t>(a.size()) - 2);
        // No expected quotient has more than two elements, so at least two sentinels are checked
        // in each row.
        for (size_t k = 0; k < q.size(); k++)
            expect_same(q[k], k < c.quotient.size() ? c.quotient[k] : sentinel, "quotient element");
        expect_same(rem, c.remainder, "remainder");
    }
}

TEST(PolyEval, Values)
{
    std::vector<Complex> a = {cx(-1.5L, 2),   cx(0.1L, -0.3L), cx(7, 0),
                              cx(-2, 1e-3L), cx(1e10L, -3),   sentinel};
    const std::vector<Complex> before = a;
    // With z = 0 just the constant term survives, whatever the higher coefficients are.
    expect_same(poly_eval(over(a, 4), cx(0, 0)), a[0], "poly_eval(over(a, 4), {0, 0})");
    expect_same(poly_eval(over(a, 0), cx(3, -9)), a[0], "poly_eval(over(a, 0), {3, -9})");
    // Points with large and awkward parts, against the literal loop.
    for (Complex z : {cx(1.0L / 3, -2.0L / 7), cx(12345.678L, -9876.5L), cx(-1e30L, 1e-30L)}) {
        expect_same(poly_eval(over(a, 4), z), literal_horner(a, 4, z), "poly_eval(over(a, 4), z)");
        // Lowering the degree over the same storage must leave out the large coefficient 1e10 - 3i
        // at a[4].
        expect_same(poly_eval(over(a, 3), z), literal_horner(a, 3, z), "poly_eval(over(a, 3), z)");
    }
    for (size_t i = 0; i < a.size(); i++)
        expect_same(a[i], before[i], "a[i]");
}

// A polynomial, a point and the two derivative values expected there.
struct DerivativeCase {
    const char* name;
    std::vector<Complex> a;
    Complex z, d1, d2;
};

TEST(PolyDerivative, Table)
{
    // These values are exact in binary, so the hand-written formulas and the routines can agree
    // without rounding differences.
    const Complex a0 = cx(2.5L, -1), a1 = cx(-3, 0.5L), a2 = cx(1.25L, 2), a3 = cx(0.75L, -0.25L);
    const Complex z = cx(1.5L, -2);
    // The expected values, written out: 2a2*z + a1, 2a2, 6a3*z + 2a2.
    auto lin = [](Complex m, Complex zz, Complex c) {
        // Evaluates the linear polynomial m*zz + c. For the second derivative of the cubic, m =
        // 4.5 - 1.5i, zz = 1.5 - 2i and c = 2.5 + 4i give 6.25 - 7.25i.
        return Complex{c.re + (m.re * zz.re - m.im * zz.im), c.im + (m.re * zz.im + m.im * zz.re)};
    };
    const Complex two_a2 = {real_from_int(2) * a2.re, real_from_int(2) * a2.im};
    const Complex six_a3 = {real_from_int(6) * a3.re, real_from_int(6) * a3.im};
    // The rows climb from a constant, where both derivatives vanish, to a cubic, the first degree
    // whose second derivative depends on z.
    const DerivativeCase cases[] = {
        {"degree 0", {a0}, z, cx(0, 0), cx(0, 0)},
        {"degree 1", {a0, a1}, z, a1, cx(0, 0)},
        {"degree 2", {a0, a1, a2}, z, lin(two_a2, z, a1), two_a2},
        {"degree 3: p'' linear", {a0, a1, a2, a3}, z,
         literal_horner({a1, two_a2, {real_from_int(3) * a3.re, real_from_int(3) * a3.im}}, 2, z),
         lin(six_a3, z, two_a2)},
        {"x^3 at 2", {cx(0, 0), cx(0, 0), cx(0, 0), cx(1, 0)}, cx(2, 0), cx(12, 0), cx(12, 0)},
        {"x^3 at i", {cx(0, 0), cx(0, 0), cx(0, 0), cx(1, 0)}, cx(0, 1), cx(-3, 0), cx(0, 6)},
    };
    for (const DerivativeCase& c : cases) {
        // Copied so that the table row stays intact for the comparison after both calls.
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
    // Looks at the sign bits alone; that the values are zero is checked by the degree 0 and degree
    // 1 rows of the table.
    EXPECT_FALSE(real_signbit(d.re) || real_signbit(d.im));
    d = poly_eval_d1(over(c, 0), z);
    EXPECT_FALSE(real_signbit(d.re) || real_signbit(d.im));
}

TEST(PolyDerivative, HighDegreeAgainstWrittenOutCoefficients)
{
    std::vector<Complex> a;
    // The divisions are done in long double before cx converts the result, and most of them are
    // inexact, so rounding takes part in the comparison.
    for (int k = 0; k <= 9; k++)
        a.push_back(cx(1.0L / (k + 1), (k % 3) - 1.0L / 7));
    a.push_back(sentinel);
    std::vector<Complex> d1c, d2c;
    // Differentiating lowers each power by one: d1c[k] takes its value from a[k + 1], so d1c[8] is
    // 9 * a[9].
    for (int k = 0; k <= 8; k++)
        d1c.push_back({real_from_int(k + 1) * a[k + 1].re, real_from_int(k + 1) * a[k + 1].im});
    // Two steps at once: d2c[0] is 1 * 2 * a[2] and d2c[7] is 8 * 9 * a[9], with the integer
    // product formed before the one real multiplication.
    for (int k = 0; k <= 7; k++)
        d2c.push_back({real_from_int((k + 1) * (k + 2)) * a[k + 2].re,
                       real_from_int((k + 1) * (k + 2)) * a[k + 2].im});
    Polynomial p = over(a, 9);
    for (Complex z : {cx(0.3L, -1.1L), cx(-2.5L, 0.125L)}) {
        expect_same(poly_eval_d1(p, z), literal_horner(d1c, 8, z), "poly_eval_d1(p, z)");
        expect_same(poly_eval_d2(p, z), literal_horner(d2c, 7, z), "poly_eval_d2(p, z)");
    }
    // The sentinel sits just above degree 9, where a loop running one element too far would write.
    expect_same(a[10], sentinel, "a[10]");
}

TEST(PolyDerivative, LargestDegreeFactorIsExact)
{
    // At degree 32767 the factors reach 32766 * 32767, far beyond 16 bits:
    // p = z^32767 gives p'(1) = 32767 and p''(1) = 32767 * 32766 exactly.
    std::vector<Complex> a(32768, cx(0, 0));
    a[32767] = cx(1, 0);
    Polynomial p = over(a, 32767);
    // All coefficients but the leading one are zero and z is 1, so nothing is added to or scaled
    // off the leading factor.
    Complex d2 = poly_eval_d2(p, cx(1, 0));
    // Both factors are exact in long double, and so is their product 1073643522, which needs only
    // 30 bits.
    expect_same(d2.re, real_of(32767.0L * 32766.0L), "p''(1)");
    EXPECT_TRUE(d2.im == real_zero);
    Complex d1 = poly_eval_d1(p, cx(1, 0));
    expect_same(d1.re, real_of(32767.0L), "p'(1)");
}

} // namespace
