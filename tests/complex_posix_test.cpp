/*
 * Checks complex addition, multiplication, division, roots, moduli and the rounding to double
 * against expected values worked out by hand, many of them chosen so that one different grouping,
 * rounding or zero sign changes the answer. Ordinary results are tabulated and compared in the
 * test process. Calls that end the program run in a child process instead, whose exit status and
 * output are then compared. The tests share no state, so their order does not matter.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "complex/complex.hpp"
#include "support/child.hpp"
#include "support/exact.hpp"
#include "support/files.hpp"
#include "support/interface.hpp"
#include "support/opaque.hpp"
#include "support/real_literal.hpp"

namespace {

// The body must not return normally: the stop ends its process, so it runs in a child. Status 1
// alone would not tell one stop from another, so the error text must match the kind exactly, and
// standard output must stay empty.
void expect_fp_stop(const std::function<void()>& body, const std::string& kind)
{
    ChildResult r = run_in_child(body);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, fp_stop(kind));
    EXPECT_EQ(r.out, "");
}

struct BinaryCase {
    const char* name;
    Complex (*op)(Complex, Complex);
    Complex a, b, want;
};

TEST(ComplexArithmetic, BinaryOperations)
{
    // The quotient row worked through: for (-5+10i)/(3+4i) the divisor's squared modulus is 25,
    // giving (-15+40)/25 = 1 and (30+20)/25 = 2. For 3-7i by itself the imaginary numerator is -21
    // - (-21), which is +0 in round-to-nearest, hence the unsigned zero expected.
    const BinaryCase cases[] = {
        {"mul (1,2)(3,4)", complex_mul, {1_r, 2_r}, {3_r, 4_r}, {-5_r, 10_r}},
        {"div (-5,10)/(3,4)", complex_div, {-5_r, 10_r}, {3_r, 4_r}, {1_r, 2_r}},
        {"div of a value by itself has a +0 imaginary part", complex_div, {3_r, -7_r},
         {3_r, -7_r}, {1_r, 0_r}},
        {"add", complex_add, {1.5_r, -2_r}, {0.25_r, 3_r}, {1.75_r, 1_r}},
        {"sub is a minus b", complex_sub, {1_r, 2_r}, {3_r, 5_r}, {-2_r, -3_r}},
        {"sub of equal parts gives +0", complex_sub, {2_r, -1_r}, {2_r, -1_r}, {0_r, 0_r}},
        {"larger: equal moduli give b", complex_larger, {3_r, 4_r}, {4_r, 3_r}, {4_r, 3_r}},
        {"larger: tie of (5,0) and (0,5) gives b", complex_larger, {5_r, 0_r}, {0_r, 5_r},
         {0_r, 5_r}},
        {"larger: strictly larger a", complex_larger, {3_r, 4_r}, {0_r, 4_r}, {3_r, 4_r}},
        {"larger: strictly larger b", complex_larger, {0_r, 4_r}, {3_r, 4_r}, {3_r, 4_r}},
    };
    for (const BinaryCase& c : cases)
        expect_same(c.op(c.a, c.b), c.want, c.name);
}

TEST(ComplexArithmetic, LargerComparesTheExtendedSquares)
{
    // |1 + 2^-60|^2 = 1 + 2^-59 in extended, 1 as a double.
    Complex a = {1_r + pow2(-60), 0_r};
    Complex b = {1_r, 0_r};
    // This order is the one that catches a comparison made in double: both squares would be 1, and
    // a tie returns the second argument, here b. With the arguments swapped a tie would return the
    // right value by accident.
    expect_same(complex_larger(a, b), a, "the larger first");
    expect_same(complex_larger(b, a), a, "the larger second");
}

TEST(ComplexArithmetic, UnaryAndRealOperations)
{
    // The results are computed while the table is being built, so a call that stopped the program
    // would do so before any row is compared.
    const struct {
        const char* name;
        Complex got, want;
    } cases[] = {
        {"neg turns zero into negative zero", complex_neg({0_r, 1_r}), {-0_r, -1_r}},
        {"neg", complex_neg({-2_r, 0.5_r}), {2_r, -0.5_r}},
        {"recip of 2i", complex_recip({0_r, 2_r}), {0_r, -0.5_r}},
        {"recip of -4i", complex_recip({0_r, -4_r}), {0_r, 0.25_r}},
        {"square of 1+i", complex_square({1_r, 1_r}), {0_r, 2_r}},
        {"square of 3-2i", complex_square({3_r, -2_r}), {5_r, -12_r}},
        {"scale", complex_scale(2_r, {1_r, -3_r}), {2_r, -6_r}},
        {"add_real touches re only", complex_add_real(1_r, {2_r, 5_r}), {3_r, 5_r}},
    };
    for (const auto& c : cases)
        expect_same(c.got, c.want, c.name);
}

TEST(ComplexArithmetic, RecipChangesSignBeforeDividing)
{
    // (-0)/d is -0 and (+0)/d is +0: a real argument gives an imaginary part
    // of the opposite sign of its zero.
    Complex r = complex_recip({2_r, 0_r});
    expect_same(r.re, 0.5_r, "the real part");
    expect_same(r.im, -0_r, "the imaginary part of 1/(2 + 0i)");
    r = complex_recip({2_r, -0_r});
    expect_same(r.im, 0_r, "the imaginary part of 1/(2 - 0i)");
}

TEST(ComplexArithmetic, SquareFormsTwiceReFirst)
{
    // In the subnormal range re*im rounds (1.5 ulp -> 2 ulp, ties to even)
    // while (2*re)*im is exact: 3 ulp. Only the grouping 2*re first gives 3.
    Complex z = {3_r * pow2(-16000), pow2(-446)};
    // The real part is 0 - 2^-892, because 9 * 2^-32000 underflows to zero. The imaginary part is
    // 3 * 2^-15999 times 2^-446, three smallest subnormals; the other grouping would round to two
    // and double that to four.
    expect_same(complex_square(z), {-pow2(-892), 3_r * pow2(-16445)}, "subnormal square");
}

TEST(ComplexArithmetic, ProductAndSum)
{
    const Complex three_ones[3] = {{1_r, 1_r}, {1_r, 1_r}, {1_r, 1_r}};
    // (1+i)^2 is 2i, and 2i(1+i) is -2+2i. A count of zero or less must leave the starting value,
    // 1 for the product and 0 for the sum, even though the array has elements.
    expect_same(complex_product(3, three_ones), {-2_r, 2_r}, "product of three 1+i");
    expect_same(complex_product(0, three_ones), {1_r, 0_r}, "empty product");
    expect_same(complex_product(-2, three_ones), {1_r, 0_r}, "negative count product");
    const Complex terms[3] = {{1_r, 1_r}, {2_r, -1_r}, {-3_r, 0_r}};
    expect_same(complex_sum(3, terms), {0_r, 0_r}, "sum to zero");
    expect_same(complex_sum(0, terms), {0_r, 0_r}, "empty sum");
    expect_same(complex_sum(-1, terms), {0_r, 0_r}, "negative count sum");
}

TEST(ComplexArithmetic, SumAddsLeftToRight)
{
    // The ulp of 2^64 is 2: (2^64 + 1) + 1 ties to even twice and stays 2^64,
    // while (1 + 1) + 2^64 is exact. Left to right must lose both ones.
    Real big = pow2(64);
    const Complex terms[3] = {{big, 0_r}, {1_r, 0_r}, {1_r, 0_r}};
    expect_same(complex_sum(3, terms).re, big, "left to right");
    const Complex reordered[3] = {{1_r, 0_r}, {1_r, 0_r}, {big, 0_r}};
    expect_same(complex_sum(3, reordered).re, big + 2_r, "the ones first");
}

TEST(ComplexAbs, Values)
{
    // The modulus is the root of the squared modulus after that is rounded to double. 1e-170
    // squared is 1e-340, far below the smallest double 2^-1074, so the root taken is that of zero.
    const struct {
        const char* name;
        Complex z;
        Real want;
    } cases[] = {
        {"3-4-5", {3_r, 4_r}, 5_r},
        {"zero", {0_r, 0_r}, 0_r},
        {"negative real part", {-6_r, 8_r}, 10_r},
        {"1e-340 is an extended value but rounds to double zero", {1e-170_r, 0_r}, 0_r},
        // |1 + 2^-60|^2 = 1 + 2^-59 in extended, 1 as a double.
        {"the modulus is of the double, not of the extended sum", {1_r + pow2(-60), 0_r}, 1_r},
        {"a subnormal double keeps its exact root: 2^-1074 to 2^-537", {pow2(-537), 0_r},
         pow2(-537)},
    };
    for (const auto& c : cases)
        expect_same(complex_abs(c.z), c.want, c.name);
}

TEST(ComplexStops, FloatingPointStops)
{
    // 1e200 squared is 1e400, which extended holds but a double does not, so both the modulus and
    // the general square root overflow there. The reciprocal of zero is expected to reach 0/0 and
    // stop with Domain, unlike complex_div, which has its own message for a zero divisor.
    const struct {
        const char* name;
        void (*body)();
        const char* kind;
    } cases[] = {
        {"abs overflows at the double rounding", [] { complex_abs({opaque(1e200_r), 0_r}); },
         "Overflow"},
        {"recip of zero is 0/0", [] { complex_recip({opaque(0_r), opaque(0_r)}); }, "Domain"},
        // d = 1e-4000 is not zero, but 1e2000 / 1e-4000 overflows.
        {"division is not scaled",
         [] { complex_div({opaque(1e4000_r), 0_r}, {opaque(1e-2000_r), 0_r}); }, "Overflow"},
        {"sqrt overflows when the square does not fit a double",
         [] { complex_sqrt({opaque(1e200_r), 1_r}); }, "Overflow"},
    };
    for (const auto& c : cases) {
        // The checks sit in a shared helper, so a failure would not otherwise say which row it
        // came from.
        SCOPED_TRACE(c.name);
        expect_fp_stop(c.body, c.kind);
    }
}

TEST(ComplexStops, DivisionByZeroMessageWritesHeldOutput)
{
    // The message ends by the normal exit: a buffered file is written out.
    std::string dir = make_temp_dir("raiz-held");
    std::string path = dir + "/held.txt";
    Real zero = opaque(0_r);
    ChildResult r = run_in_child([&] {
        // The child neither flushes nor closes this stream, so the text stays in its buffer until
        // exit writes it. An end by _exit or by a signal would leave the file empty.
        FILE* f = fopen(path.c_str(), "w");
        fputs("held", f);
        complex_div({1_r, 2_r}, {zero, zero});
    });
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, division_by_zero);
    EXPECT_EQ(read_file(path), "held");
    remove_tree(dir);
}

TEST(ComplexStops, DivisionByZeroWhateverTheDividend)
{
    // The zero test concerns the divisor's squared modulus, not its parts: 1e-2500 squared is
    // 1e-5000, below the extended range, so a nonzero divisor counts as zero too. Even 0/0 must
    // give this message and not Domain.
    const struct {
        const char* name;
        Complex a, b;
    } cases[] = {
        {"zero by zero", {0_r, 0_r}, {0_r, -0_r}},
        {"one by zero", {1_r, 0_r}, {0_r, -0_r}},
        {"large by zero", {-3_r, 1e300_r}, {0_r, -0_r}},
        {"a divisor whose square underflows to zero", {1_r, 0_r}, {1e-2500_r, 1e-2500_r}},
    };
    for (const auto& c : cases) {
        Complex b = {opaque(c.b.re), opaque(c.b.im)};
        ChildResult r = run_in_child([&] { complex_div(c.a, b); });
        EXPECT_EQ(r.status, 1) << c.name;
        EXPECT_EQ(r.err, division_by_zero) << c.name;
    }
}

struct SqrtCase {
    const char* name;
    Complex z;
    Complex want;
};

// The extended root of the double nearest to x.
Real root_of_double(Real x)
{
    return real_sqrt(round_to_double(x));
}

TEST(ComplexSqrt, Table)
{
    // For 3+4i, m is 5, so the parts are the roots of (3+5)/2 = 4 and (-3+5)/2 = 1. The rows with
    // 1e-11 and 1e-9 lie on either side of the limit under which y counts as zero. For 1e10 with y
    // = 1e-9, y^2 is lost in the sum, m equals x, and the zero imaginary part still takes y's
    // sign.
    const SqrtCase cases[] = {
        {"real branch", {9_r, 0_r}, {3_r, 0_r}},
        {"negative real: positive imaginary part", {-9_r, 0_r}, {0_r, 3_r}},
        {"square root of zero", {0_r, 0_r}, {0_r, 0_r}},
        {"general branch, m = 5", {3_r, 4_r}, {2_r, 1_r}},
        {"imaginary part takes the sign of y", {-3_r, -4_r}, {1_r, -2_r}},
        {"purely imaginary", {0_r, 2_r}, {1_r, 1_r}},
        {"purely imaginary, negative", {0_r, -2_r}, {1_r, -1_r}},
        {"y snapped to zero", {-4_r, 1e-11_r}, {0_r, 2_r}},
        {"negative y snapped: positive imaginary part", {-4_r, -1e-11_r}, {0_r, 2_r}},
        {"negative zero y is replaced", {-4_r, -0_r}, {0_r, 2_r}},
        {"not snapped: general branch", {-4_r, -1e-9_r}, {0_r, -2_r}},
        {"m - x is zero", {1e10_r, 1e-9_r}, {1e5_r, 0_r}},
        {"zero imaginary part times -1", {1e10_r, -1e-9_r}, {1e5_r, -0_r}},
        {"large real branch forms no square", {1e200_r, 0_r}, {root_of_double(1e200_r), 0_r}},
        {"the root is of the double rounding", {2_r + pow2(-60), 0_r}, {root_of_double(2_r), 0_r}},
    };
    for (const SqrtCase& c : cases)
        expect_same(complex_sqrt(c.z), c.want, c.name);
}

TEST(ComplexSqrt, GeneralBranchRoundsEveryOperandToDouble)
{
    // An independent transcription: every root of a double, every halving
    // rounded to a double before its root.
    const Complex args[] = {{1_r / 3_r, 2_r / 7_r}, {-5.5_r, 1e-3_r}, {0.1_r, -12345.678_r}};
    for (Complex z : args) {
        Real m = root_of_double(z.re * z.re + z.im * z.im);
        Real pr = real_fabs(round_to_double(z.re + m));
        // Rounding can leave m slightly below the absolute real part, making this sum negative;
        // the absolute value keeps the root real.
        Real pi = real_fabs(round_to_double(-z.re + m));
        Real re = root_of_double(pr / 2_r);
        Real im = root_of_double(pi / 2_r);
        if (z.im < 0_r)
            im = -im;
        expect_same(complex_sqrt(z), {re, im}, "general branch");
    }
}

TEST(RoundToDouble, RoundsToNearestAndTrapsOnOverflow)
{
    expect_same(round_to_double(1_r + pow2(-60)), 1_r, "below the tie");
    expect_same(round_to_double(1_r + pow2(-52)), 1_r + pow2(-52), "a double");
    // 2^1024 - 2^970 is the first value that rounds beyond the largest double.
    Real largest = opaque(pow2(1024) - pow2(971));
    expect_same(round_to_double(largest), largest, "the largest double");
    // This lies halfway between the largest double and 2^1024, and the tie goes to the even
    // neighbour, 2^1024, which is out of range.
    Real edge = opaque(pow2(1024) - pow2(970));
    expect_fp_stop([&] { round_to_double(edge); }, "Overflow");
}

} // namespace
