#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "complex/complex.hpp"
#include "complex/round.hpp"
#include "support/child.hpp"
#include "support/exact.hpp"
#include "support/files.hpp"
#include "support/opaque.hpp"

namespace {

const std::string division_message = "\n\n\aERRO: Divisâo por zero.\n";

void expect_fp_stop(const std::function<void()>& body, const std::string& kind)
{
    ChildResult r = run_in_child(body);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Floating point error: " + kind + ".\n");
    EXPECT_EQ(r.out, "");
}

struct BinaryCase {
    const char* name;
    Complex (*op)(Complex, Complex);
    Complex a, b, want;
};

TEST(ComplexArithmetic, BinaryOperations)
{
    const BinaryCase cases[] = {
        {"mul (1,2)(3,4)", complex_mul, {1, 2}, {3, 4}, {-5, 10}},
        {"div (-5,10)/(3,4)", complex_div, {-5, 10}, {3, 4}, {1, 2}},
        {"add", complex_add, {1.5L, -2}, {0.25L, 3}, {1.75L, 1}},
        {"sub is a minus b", complex_sub, {1, 2}, {3, 5}, {-2, -3}},
        {"sub of equal parts gives +0", complex_sub, {2, -1}, {2, -1}, {0, 0}},
        {"larger: equal moduli give b", complex_larger, {3, 4}, {4, 3}, {4, 3}},
        {"larger: tie of (5,0) and (0,5) gives b", complex_larger, {5, 0}, {0, 5}, {0, 5}},
        {"larger: strictly larger a", complex_larger, {3, 4}, {0, 4}, {3, 4}},
        {"larger: strictly larger b", complex_larger, {0, 4}, {3, 4}, {3, 4}},
    };
    for (const BinaryCase& c : cases)
        expect_same(c.op(c.a, c.b), c.want, c.name);
}

TEST(ComplexArithmetic, UnaryAndRealOperations)
{
    expect_same(complex_neg({0, 1}), {-0.0L, -1}, "neg turns zero into negative zero");
    expect_same(complex_neg({-2, 0.5L}), {2, -0.5L}, "neg");
    expect_same(complex_recip({0, 2}), {0, -0.5L}, "recip of 2i");
    expect_same(complex_recip({0, -4}), {0, 0.25L}, "recip of -4i");
    expect_same(complex_square({1, 1}), {0, 2}, "square of 1+i");
    expect_same(complex_square({3, -2}), {5, -12}, "square of 3-2i");
    expect_same(complex_scale(2, {1, -3}), {2, -6}, "scale");
    expect_same(complex_add_real(1, {2, 5}), {3, 5}, "add_real touches re only");
}

TEST(ComplexArithmetic, RecipChangesSignBeforeDividing)
{
    // (-0)/d is -0 and (+0)/d is +0: a real argument gives an imaginary part
    // of the opposite sign of its zero.
    Complex r = complex_recip({2, 0});
    EXPECT_EQ(r.re, 0.5L);
    EXPECT_TRUE(std::signbit(r.im));
    r = complex_recip({2, -0.0L});
    EXPECT_FALSE(std::signbit(r.im));
}

TEST(ComplexArithmetic, SquareFormsTwiceReFirst)
{
    // In the subnormal range re*im rounds (1.5 ulp -> 2 ulp, ties to even)
    // while (2*re)*im is exact: 3 ulp. Only the grouping 2*re first gives 3.
    Complex z = {ldexpl(3, -16000), ldexpl(1, -446)};
    expect_same(complex_square(z), {-ldexpl(1, -892), ldexpl(3, -16445)}, "subnormal square");
}

TEST(ComplexArithmetic, ProductAndSum)
{
    const Complex three_ones[3] = {{1, 1}, {1, 1}, {1, 1}};
    expect_same(complex_product(3, three_ones), {-2, 2}, "product of three 1+i");
    expect_same(complex_product(0, three_ones), {1, 0}, "empty product");
    expect_same(complex_product(-2, three_ones), {1, 0}, "negative count product");
    const Complex terms[3] = {{1, 1}, {2, -1}, {-3, 0}};
    expect_same(complex_sum(3, terms), {0, 0}, "sum to zero");
    expect_same(complex_sum(0, terms), {0, 0}, "empty sum");
    expect_same(complex_sum(-1, terms), {0, 0}, "negative count sum");
}

TEST(ComplexArithmetic, SumAddsLeftToRight)
{
    // The ulp of 2^64 is 2: (2^64 + 1) + 1 ties to even twice and stays 2^64,
    // while (1 + 1) + 2^64 is exact. Left to right must lose both ones.
    long double big = ldexpl(1, 64);
    const Complex terms[3] = {{big, 0}, {1, 0}, {1, 0}};
    EXPECT_EQ(complex_sum(3, terms).re, big);
    const Complex reordered[3] = {{1, 0}, {1, 0}, {big, 0}};
    EXPECT_EQ(complex_sum(3, reordered).re, big + 2);
}

TEST(ComplexAbs, Values)
{
    EXPECT_EQ(complex_abs({3, 4}), 5.0L);
    EXPECT_EQ(complex_abs({0, 0}), 0.0L);
    EXPECT_EQ(complex_abs({-6, 8}), 10.0L);
    // 1e-340 is an extended value but rounds to double zero.
    EXPECT_EQ(complex_abs({1e-170L, 0}), 0.0L);
    // |1 + 2^-60|^2 = 1 + 2^-59 in extended, 1 as a double: the modulus is
    // taken of the double, not of the extended sum.
    EXPECT_EQ(complex_abs({1 + ldexpl(1, -60), 0}), 1.0L);
    // Subnormal doubles still give their exact root: 2^-1074 -> 2^-537.
    EXPECT_EQ(complex_abs({ldexpl(1, -537), 0}), ldexpl(1, -537));
}

TEST(ComplexStops, AbsOverflowsAtTheDoubleRounding)
{
    long double x = opaque(1e200L);
    expect_fp_stop([&] { complex_abs({x, 0}); }, "Overflow");
}

TEST(ComplexStops, RecipOfZeroIsDomain)
{
    long double zero = opaque(0.0L);
    expect_fp_stop([&] { complex_recip({zero, zero}); }, "Domain");
}

TEST(ComplexStops, DivisionByZeroMessageWritesHeldOutput)
{
    // The message ends by the normal exit: a buffered file is written out.
    std::string dir = make_temp_dir("raiz-held");
    std::string path = dir + "/held.txt";
    long double zero = opaque(0.0L);
    ChildResult r = run_in_child([&] {
        FILE* f = fopen(path.c_str(), "w");
        fputs("held", f);
        complex_div({1, 2}, {zero, zero});
    });
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, division_message);
    EXPECT_EQ(read_file(path), "held");
    remove_tree(dir);
}

TEST(ComplexStops, DivisionByZeroWhateverTheDividend)
{
    long double zero = opaque(0.0L);
    for (Complex a : {Complex{0, 0}, Complex{1, 0}, Complex{-3, 1e300L}}) {
        ChildResult r = run_in_child([&] { complex_div(a, {zero, -zero}); });
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, division_message);
    }
}

TEST(ComplexStops, DivisorWhoseSquareUnderflowsIsDivisionByZero)
{
    long double tiny = opaque(1e-2500L);
    ChildResult r = run_in_child([&] { complex_div({1, 0}, {tiny, tiny}); });
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, division_message);
}

TEST(ComplexStops, DivisionIsNotScaled)
{
    // d = 1e-4000 is not zero, but 1e2000 / 1e-4000 overflows.
    long double big = opaque(1e4000L);
    long double small = opaque(1e-2000L);
    expect_fp_stop([&] { complex_div({big, 0}, {small, 0}); }, "Overflow");
}

struct SqrtCase {
    const char* name;
    Complex z;
    Complex want;
};

TEST(ComplexSqrt, Table)
{
    // The root of a double, in extended precision.
    auto root = [](double d) { return sqrtl(static_cast<long double>(d)); };
    const SqrtCase cases[] = {
        {"real branch", {9, 0}, {3, 0}},
        {"negative real: positive imaginary part", {-9, 0}, {0, 3}},
        {"square root of zero", {0, 0}, {0, 0}},
        {"general branch, m = 5", {3, 4}, {2, 1}},
        {"imaginary part takes the sign of y", {-3, -4}, {1, -2}},
        {"purely imaginary", {0, 2}, {1, 1}},
        {"purely imaginary, negative", {0, -2}, {1, -1}},
        {"y snapped to zero", {-4, 1e-11L}, {0, 2}},
        {"negative y snapped: positive imaginary part", {-4, -1e-11L}, {0, 2}},
        {"negative zero y is replaced", {-4, -0.0L}, {0, 2}},
        {"not snapped: general branch", {-4, -1e-9L}, {0, -2}},
        {"m - x is zero", {1e10L, 1e-9L}, {1e5L, 0}},
        {"zero imaginary part times -1", {1e10L, -1e-9L}, {1e5L, -0.0L}},
        {"large real branch forms no square", {1e200L, 0}, {root(1e200), 0}},
        {"the root is of the double rounding", {2 + ldexpl(1, -60), 0}, {root(2.0), 0}},
    };
    for (const SqrtCase& c : cases)
        expect_same(complex_sqrt(c.z), c.want, c.name);
}

TEST(ComplexSqrt, GeneralBranchRoundsEveryOperandToDouble)
{
    // An independent transcription: every root of a double, every halving
    // rounded to a double before its root.
    const Complex args[] = {{1.0L / 3, 2.0L / 7}, {-5.5L, 1e-3L}, {0.1L, -12345.678L}};
    for (Complex z : args) {
        double s = static_cast<double>(z.re * z.re + z.im * z.im);
        long double m = sqrtl(static_cast<long double>(s));
        double pr = fabs(static_cast<double>(z.re + m));
        double pi = fabs(static_cast<double>(-z.re + m));
        long double re = sqrtl(static_cast<long double>(static_cast<double>(pr / 2.0L)));
        long double im = sqrtl(static_cast<long double>(static_cast<double>(pi / 2.0L)));
        if (z.im < 0)
            im = -im;
        expect_same(complex_sqrt(z), {re, im}, "general branch");
    }
}

TEST(ComplexStops, SqrtOverflowsWhenTheSquareDoesNotFitADouble)
{
    long double x = opaque(1e200L);
    expect_fp_stop([&] { complex_sqrt({x, 1}); }, "Overflow");
}

TEST(RoundToDouble, RoundsToNearestAndTrapsOnOverflow)
{
    EXPECT_EQ(round_to_double(1 + ldexpl(1, -60)), 1.0L);
    EXPECT_EQ(round_to_double(1 + ldexpl(1, -52)), 1 + ldexpl(1, -52));
    // 2^1024 - 2^970 is the first value that rounds beyond the largest double.
    EXPECT_EQ(round_to_double(opaque(ldexpl(1, 1024) - ldexpl(1, 971))), ldexpl(1, 1024) - ldexpl(1, 971));
    long double edge = opaque(ldexpl(1, 1024) - ldexpl(1, 970));
    expect_fp_stop([&] { round_to_double(edge); }, "Overflow");
}

} // namespace
