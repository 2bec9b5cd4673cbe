/*
 * Checks complex arithmetic in extended precision, down to single roundings and the signs of
 * zeros, by three routes: tables of known results, a model built on exact arithmetic, and runs in
 * a child process where an operation has to end the program. The helpers ending in _r compute
 * exactly and round once, and the model functions chain them in a fixed order and grouping. One
 * parameterised test feeds seeded random operands to an operation and to its model and compares
 * the results. The model's roundings have a test of their own, on values worked out by hand,
 * because an error there would spread to the comparisons built on it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>

#include "complex/complex.hpp"
#include "complex/round.hpp"
#include "support/child.hpp"
#include "support/exact.hpp"
#include "support/exact_model.hpp"
#include "support/files.hpp"
#include "support/opaque.hpp"
#include "support/test_name.hpp"

namespace {

// Compared whole with the child's error output, so the line ends, the bell and the bytes of the
// accented letter all count: saving this file in another encoding would change the expected text.
const std::string division_message = "\n\n\aERRO: Divisâo por zero.\n";

// Runs the body in a child process, since a floating point stop ends the process that meets it.
// The stop must give exit status 1, exactly one line naming the kind on standard error, and
// nothing on standard output.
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

// The rows fix the order of operands as well as the values. For (3,-7) divided by itself the
// imaginary numerator is -7*3 - 3*(-7) = -21 + 21, which is +0. (3,4) and (4,3) both have squared
// modulus 25, and the tie goes to the second argument.
TEST(ComplexArithmetic, BinaryOperations)
{
    const BinaryCase cases[] = {
        {"mul (1,2)(3,4)", complex_mul, {1, 2}, {3, 4}, {-5, 10}},
        {"div (-5,10)/(3,4)", complex_div, {-5, 10}, {3, 4}, {1, 2}},
        {"div of a value by itself has a +0 imaginary part", complex_div, {3, -7}, {3, -7}, {1, 0}},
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

// The model's own roundings, on values whose nearest neighbours are known:
// a wrong model would pass wrong arithmetic.
TEST(ExactModel, RoundsToNearestTiesToEvenWithGradualUnderflow)
{
    // At this size neighbours are 2 apart, so adding 1 lands exactly between two of them: 2^64 + 1
    // falls back to 2^64, while 2^64 + 3 goes up to 2^64 + 4, the neighbour with the even
    // significand. The double rows do the same around 1, where the step is 2^-52: 1 + 3 * 2^-53
    // lies midway between 1 + 2^-52 and 1 + 2^-51 and takes the latter. The smallest subnormal is
    // 2^-16445, so half of it ties to zero and one and a half of it ties to two.
    const long double big = ldexpl(1, 64); // its unit in the last place is 2
    const Exact one = exact_of(1);
    const struct {
        const char* name;
        long double got, want;
    } cases[] = {
        {"a tie rounds down to the even neighbour", round_extended(exact_add(exact_of(big), one)),
         big},
        {"a tie rounds up to the even neighbour",
         round_extended(exact_add(exact_of(big + 2), one)), big + 4},
        {"above a tie rounds up",
         round_extended(exact_add(exact_of(big), exact_of(1 + ldexpl(1, -60)))), big + 2},
        {"a double tie rounds to even", round_double(exact_of(1 + ldexpl(1, -53))), 1},
        {"a double above the tie rounds up", round_double(exact_of(1 + ldexpl(3, -53))),
         1 + ldexpl(1, -51)},
        {"half the smallest subnormal rounds to zero",
         round_extended(exact_mul(exact_of(ldexpl(1, -16445)), exact_of(0.5L))), 0},
        {"a subnormal tie rounds to even",
         round_extended(exact_mul(exact_of(ldexpl(3, -16445)), exact_of(0.5L))),
         ldexpl(1, -16444)},
        {"x - x is +0", round_extended(exact_sub(exact_of(-3), exact_of(-3))), 0},
        {"-0 + -0 is -0", round_extended(exact_add(exact_of(-0.0L), exact_of(-0.0L))), -0.0L},
        {"a third", round_quotient(one, exact_of(3)), 1.0L / 3},
        {"a negative quotient", round_quotient(exact_of(-2), exact_of(7)), -2.0L / 7},
        {"the root of 2", round_root(exact_of(2)), sqrtl(2)},
        {"an exact root", round_root(exact_of(ldexpl(9, -1000))), ldexpl(3, -500)},
    };
    for (const auto& c : cases)
        expect_same(c.got, c.want, c.name);
}

// The operations as the exact model states them, one rounding to extended
// after each product, sum and quotient, in the order and grouping given.

long double mul_r(long double x, long double y)
{
    return round_extended(exact_mul(exact_of(x), exact_of(y)));
}

long double add_r(long double x, long double y)
{
    return round_extended(exact_add(exact_of(x), exact_of(y)));
}

long double sub_r(long double x, long double y)
{
    return round_extended(exact_sub(exact_of(x), exact_of(y)));
}

// A quotient such as 1/3 has no finite binary form, so it can't be held exactly and rounded
// afterwards as the other three are: round_quotient takes both operands and gives the rounded
// result in one step.
long double div_r(long double x, long double y)
{
    return round_quotient(exact_of(x), exact_of(y));
}

// The extended root of the double nearest to x.
long double root_of_double_r(long double x)
{
    return round_root(exact_of(round_double(exact_of(x))));
}

// The squared modulus after three roundings, still in extended. model_div, model_recip and
// model_larger use it as it is; model_abs and model_sqrt narrow it to a double before taking the
// root.
long double norm_r(Complex a)
{
    return add_r(mul_r(a.re, a.re), mul_r(a.im, a.im));
}

Complex model_mul(Complex a, Complex b)
{
    return {sub_r(mul_r(a.re, b.re), mul_r(a.im, b.im)),
            add_r(mul_r(a.re, b.im), mul_r(a.im, b.re))};
}

// The imaginary part is (2*re)*im, not 2*(re*im). The two differ once re*im falls into the
// subnormal range, as SquareFormsTwiceReFirst shows.
Complex model_square(Complex a)
{
    return {sub_r(mul_r(a.re, a.re), mul_r(a.im, a.im)), mul_r(mul_r(2, a.re), a.im)};
}

// Both parts are divided by the same rounded squared modulus, and nothing is scaled beforehand.
// Squares that overflow or underflow therefore affect the quotient even where the operands
// themselves are in range.
Complex model_div(Complex a, Complex b)
{
    long double d = norm_r(b);
    return {div_r(add_r(mul_r(a.re, b.re), mul_r(a.im, b.im)), d),
            div_r(sub_r(mul_r(a.im, b.re), mul_r(a.re, b.im)), d)};
}

// The sign of a.im is flipped rather than a.im being subtracted from zero, because 0 - 0 would
// give +0 where a real argument has to give -0.
Complex model_recip(Complex a)
{
    long double d = norm_r(a);
    return {div_r(a.re, d), div_r(-a.im, d)};
}

long double model_abs(Complex a)
{
    return root_of_double_r(norm_r(a));
}

// The general branch's half-sum: the sum rounded to a double, its absolute
// value halved in extended, rounded to a double again, and its root.
long double half_root_r(long double sum)
{
    // The sum can come out slightly negative, since m is the root of a value already rounded to a
    // double. For z = (1 + 2^-60, 1e-9) the squared modulus rounds to 1, so m = 1 and -z.re + m =
    // -2^-60. The absolute value keeps the root's argument from being negative.
    long double d = fabsl(round_double(exact_of(sum)));
    return root_of_double_r(div_r(d, 2));
}

// A y that is at most 1e-10 in size once rounded to a double counts as zero, and so does -0; the
// root is then taken from z.re alone, with no square formed. Otherwise the parts are the roots of
// (m + x)/2 and (m - x)/2, with the sign of y on the second: (3,4) gives m = 5, then the roots of
// 4 and 1, hence (2,1).
Complex model_sqrt(Complex z)
{
    long double y = z.im;
    if (exact_compare(exact_of(fabsl(round_double(exact_of(y)))), exact_of(1e-10L)) <= 0)
        y = 0;
    if (y == 0)
        return z.re < 0 ? Complex{0, root_of_double_r(-z.re)} : Complex{root_of_double_r(z.re), 0};
    long double m = root_of_double_r(norm_r(z));
    long double re = half_root_r(add_r(z.re, m));
    long double im = half_root_r(add_r(-z.re, m));
    // Multiplying by -1 also turns a zero imaginary part into -0 when y is negative, which the
    // table for complex_sqrt expects.
    return {re, mul_r(im, y < 0 ? -1 : 1)};
}

// The comparison is strict, so equal squares give b. It is made on the extended values without
// narrowing them to doubles, which would turn close moduli into ties.
Complex model_larger(Complex a, Complex b)
{
    return exact_compare(exact_of(norm_r(a)), exact_of(norm_r(b))) > 0 ? a : b;
}

Complex model_product(const Complex* c, int n)
{
    // One is the neutral value, and it is also the result when n is zero or negative, because the
    // loop body is then skipped.
    Complex acc = {1, 0};
    // The braced value is built in full before it is assigned, so both parts are computed from the
    // old acc. Assigning acc.re first would feed the new real part into the imaginary one.
    for (int i = 0; i < n; i++)
        acc = {sub_r(mul_r(acc.re, c[i].re), mul_r(acc.im, c[i].im)),
               add_r(mul_r(acc.re, c[i].im), mul_r(acc.im, c[i].re))};
    return acc;
}

Complex model_sum(const Complex* c, int n)
{
    Complex acc = {0, 0};
    for (int i = 0; i < n; i++)
        acc = {add_r(acc.re, c[i].re), add_r(acc.im, c[i].im)};
    return acc;
}

// The three values the product and the sum take, made from two.
struct Three {
    Complex c[3];
};

// The third value mixes parts of both operands, so a product or sum of three needs no further
// random draws.
Three three_of(Complex a, Complex b)
{
    return {{a, b, {b.im, a.re}}};
}

// Pairs an operation with its model under one signature, so that a single test can run them all.
// Rows for operations on one value ignore the second operand, and those with a real factor or term
// take it from a part of b.
struct ModelCase {
    const char* name;
    Complex (*program)(Complex, Complex);
    Complex (*model)(Complex, Complex);
    // b made from a by taking its real part one unit in the last place
    // towards zero: squared moduli closer than a double can tell apart.
    bool close_pair = false;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter; without it, a
// failure would show the raw bytes of the row.
void PrintTo(const ModelCase& c, std::ostream* os)
{
    *os << c.name;
}

const ModelCase model_cases[] = {
    {"add", complex_add,
     [](Complex a, Complex b) {
         return Complex{add_r(a.re, b.re), add_r(a.im, b.im)};
     }},
    {"sub", complex_sub,
     [](Complex a, Complex b) {
         return Complex{sub_r(a.re, b.re), sub_r(a.im, b.im)};
     }},
    {"mul", complex_mul, model_mul},
    {"div", complex_div, model_div},
    {"square", [](Complex a, Complex) { return complex_square(a); },
     [](Complex a, Complex) { return model_square(a); }},
    {"recip", [](Complex a, Complex) { return complex_recip(a); },
     [](Complex a, Complex) { return model_recip(a); }},
    {"abs",
     [](Complex a, Complex) {
         return Complex{complex_abs(a), 0};
     },
     [](Complex a, Complex) {
         return Complex{model_abs(a), 0};
     }},
    {"scale", [](Complex a, Complex b) { return complex_scale(b.re, a); },
     [](Complex a, Complex b) {
         return Complex{mul_r(b.re, a.re), mul_r(b.re, a.im)};
     }},
    {"add_real", [](Complex a, Complex b) { return complex_add_real(b.im, a); },
     [](Complex a, Complex b) {
         return Complex{add_r(b.im, a.re), a.im};
     }},
    {"sqrt", [](Complex a, Complex) { return complex_sqrt(a); },
     [](Complex a, Complex) { return model_sqrt(a); }},
    {"sqrt of a nearly real value",
     [](Complex a, Complex b) {
         // The random parts are below 512 in size, so the factor brings y below about 5.1e-10.
         // Values of b.im up to about 100 fall under the 1e-10 limit and are taken as zero, while
         // larger ones go through the general branch: the row covers both sides.
         return complex_sqrt({a.re, b.im * 1e-12L});
     },
     [](Complex a, Complex b) {
         return model_sqrt({a.re, mul_r(b.im, 1e-12L)});
     }},
    {"larger", complex_larger, model_larger},
    {"larger of close moduli", complex_larger, model_larger, true},
    {"product of three", [](Complex a, Complex b) { return complex_product(3, three_of(a, b).c); },
     [](Complex a, Complex b) { return model_product(three_of(a, b).c, 3); }},
    {"sum of three", [](Complex a, Complex b) { return complex_sum(3, three_of(a, b).c); },
     [](Complex a, Complex b) { return model_sum(three_of(a, b).c, 3); }},
};

// A value with all 64 significand bits random, so that products and sums
// of such values are inexact, and a modest exponent, so that nothing
// overflows or leaves the normal range.
long double random_real(std::mt19937_64& gen)
{
    // Setting the top bit makes the significand normalised, so that the exponent drawn next alone
    // decides the power of two.
    uint64_t sig = gen() | (uint64_t{1} << 63);
    // From -8 to 8, which gives magnitudes from 2^-8 up to just under 2^9.
    int exponent = static_cast<int>(gen() % 17) - 8;
    long double v = ldexpl(static_cast<long double>(sig), exponent - 63);
    return (gen() & 1) != 0 ? -v : v;
}

class ComplexModel : public testing::TestWithParam<ModelCase>
{
};

// Every grouping and every rounding of the operation, against the exact
// model on operands whose products are inexact.
TEST_P(ComplexModel, AgreesBitForBit)
{
    const ModelCase& c = GetParam();
    // The fixed seed restarts for each row, so a failure comes back with the same operands on the
    // next run.
    std::mt19937_64 gen(97531);
    int wrong = 0;
    // Mismatches don't abort the test, but the loop ends after five, since one wrong grouping
    // could otherwise report thousands of lines.
    for (int k = 0; k < 2000 && wrong < 5; k++) {
        // Braced lists are evaluated left to right, so the real part is drawn before the imaginary
        // one whatever the compiler. As plain function arguments the order would be open.
        Complex a = {random_real(gen), random_real(gen)};
        Complex b = {random_real(gen), random_real(gen)};
        // b has been drawn already, so the generator advances as it does for other rows. Where
        // a.im is much the larger part, the change in a.re can vanish when the squares are summed;
        // that is then a tie, and b is the expected answer.
        if (c.close_pair)
            b = {nextafterl(a.re, 0.0L), a.im};
        Complex got = c.program(a, b);
        Complex want = c.model(a, b);
        if (!same(got, want)) {
            ADD_FAILURE() << c.name << " of (" << show(a) << ") and (" << show(b)
                          << "): " << show(got) << " instead of " << show(want);
            wrong++;
        }
    }
}

// The last argument turns a row's name into a test name. GoogleTest accepts only letters, digits
// and underscores there, and needs the names to be distinct, while the rows are named in plain
// words with blanks.
INSTANTIATE_TEST_SUITE_P(Operations, ComplexModel, testing::ValuesIn(model_cases),
                         [](const testing::TestParamInfo<ModelCase>& row) {
                             return test_name_of(row.param.name);
                         });

TEST(ComplexArithmetic, LargerComparesTheExtendedSquares)
{
    // |1 + 2^-60|^2 = 1 + 2^-59 in extended, 1 as a double.
    Complex a = {1 + ldexpl(1, -60), 0};
    Complex b = {1, 0};
    // This is the call that tells the two comparisons apart: as doubles both squares would be 1,
    // and the tie would give the second argument, (1,0). With the arguments swapped, a tie and a
    // true comparison agree.
    expect_same(complex_larger(a, b), a, "the larger first");
    expect_same(complex_larger(b, a), a, "the larger second");
    expect_same(model_larger(a, b), a, "the model");
}

// The expected zeros carry signs: neg of (0,1) has to flip the sign of its zero real part, giving
// -0. For recip of 2i the squared modulus is 4, so the parts are 0/4 and -2/4.
TEST(ComplexArithmetic, UnaryAndRealOperations)
{
    const struct {
        const char* name;
        Complex got, want;
    } cases[] = {
        {"neg turns zero into negative zero", complex_neg({0, 1}), {-0.0L, -1}},
        {"neg", complex_neg({-2, 0.5L}), {2, -0.5L}},
        {"recip of 2i", complex_recip({0, 2}), {0, -0.5L}},
        {"recip of -4i", complex_recip({0, -4}), {0, 0.25L}},
        {"square of 1+i", complex_square({1, 1}), {0, 2}},
        {"square of 3-2i", complex_square({3, -2}), {5, -12}},
        {"scale", complex_scale(2, {1, -3}), {2, -6}},
        {"add_real touches re only", complex_add_real(1, {2, 5}), {3, 5}},
    };
    for (const auto& c : cases)
        expect_same(c.got, c.want, c.name);
}

TEST(ComplexArithmetic, RecipChangesSignBeforeDividing)
{
    // (-0)/d is -0 and (+0)/d is +0: a real argument gives an imaginary part
    // of the opposite sign of its zero.
    Complex r = complex_recip({2, 0});
    EXPECT_EQ(r.re, 0.5L);
    // -0 compares equal to +0, so EXPECT_EQ could not see the difference; the sign bit has to be
    // read.
    EXPECT_TRUE(std::signbit(r.im));
    r = complex_recip({2, -0.0L});
    EXPECT_FALSE(std::signbit(r.im));
}

TEST(ComplexArithmetic, SquareFormsTwiceReFirst)
{
    // In the subnormal range re*im rounds (1.5 ulp -> 2 ulp, ties to even)
    // while (2*re)*im is exact: 3 ulp. Only the grouping 2*re first gives 3.
    Complex z = {ldexpl(3, -16000), ldexpl(1, -446)};
    // The square of re, 9 * 2^-32000, underflows to zero, which leaves -im^2 = -2^-892 as the real
    // part. The imaginary part is 6 * 2^-16446 = 3 * 2^-16445, three times the smallest subnormal.
    expect_same(complex_square(z), {-ldexpl(1, -892), ldexpl(3, -16445)}, "subnormal square");
}

// (1+i)^2 is 2i, and 2i times 1+i is -2+2i. A count of zero or less must give the neutral value, 1
// for the product and 0 for the sum, although the array passed does hold elements.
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

// The modulus is the root of a double, which shows at both ends of the table: the square of 1e-170
// is 1e-340, below what a double can hold, so the result is 0 and not 1e-170, while the square of
// 2^-537 is exactly the smallest subnormal double and its root comes back unchanged.
TEST(ComplexAbs, Values)
{
    const struct {
        const char* name;
        Complex z;
        long double want;
    } cases[] = {
        {"3-4-5", {3, 4}, 5},
        {"zero", {0, 0}, 0},
        {"negative real part", {-6, 8}, 10},
        {"1e-340 is an extended value but rounds to double zero", {1e-170L, 0}, 0},
        // |1 + 2^-60|^2 = 1 + 2^-59 in extended, 1 as a double.
        {"the modulus is of the double, not of the extended sum", {1 + ldexpl(1, -60), 0}, 1},
        {"a subnormal double keeps its exact root: 2^-1074 to 2^-537", {ldexpl(1, -537), 0},
         ldexpl(1, -537)},
    };
    for (const auto& c : cases)
        expect_same(complex_abs(c.z), c.want, c.name);
}

// 1e200 squared is 1e400, which extended precision holds but a double, ending near 1.8e308, does
// not, so the stop comes at the narrowing. The sqrt row needs its nonzero imaginary part: with 0
// there the real branch forms no square and succeeds, as the ComplexSqrt table shows.
TEST(ComplexStops, FloatingPointStops)
{
    const struct {
        const char* name;
        void (*body)();
        const char* kind;
    } cases[] = {
        {"abs overflows at the double rounding", [] { complex_abs({opaque(1e200L), 0}); },
         "Overflow"},
        {"recip of zero is 0/0", [] { complex_recip({opaque(0.0L), opaque(0.0L)}); }, "Domain"},
        // d = 1e-4000 is not zero, but 1e2000 / 1e-4000 overflows.
        {"division is not scaled",
         [] { complex_div({opaque(1e4000L), 0}, {opaque(1e-2000L), 0}); }, "Overflow"},
        {"sqrt overflows when the square does not fit a double",
         [] { complex_sqrt({opaque(1e200L), 1}); }, "Overflow"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expect_fp_stop(c.body, c.kind);
    }
}

TEST(ComplexStops, DivisionByZeroMessageWritesHeldOutput)
{
    // The message ends by the normal exit: a buffered file is written out.
    std::string dir = make_temp_dir("raiz-held");
    std::string path = dir + "/held.txt";
    long double zero = opaque(0.0L);
    ChildResult r = run_in_child([&] {
        // The file is neither flushed nor closed here, so its text is still in the stream's buffer
        // when the division ends the process. The text reaches the file through the flushing done
        // by a normal exit; an abrupt end would leave the file empty.
        FILE* f = fopen(path.c_str(), "w");
        fputs("held", f);
        complex_div({1, 2}, {zero, zero});
    });
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, division_message);
    EXPECT_EQ(read_file(path), "held");
    remove_tree(dir);
}

// complex_div has its own message for a zero divisor, even for 0/0, where complex_recip stops with
// a Domain error instead. What counts is the squared modulus: 1e-2500 is not zero, but its square,
// 1e-5000, lies below the smallest subnormal and becomes zero.
TEST(ComplexStops, DivisionByZeroWhateverTheDividend)
{
    const struct {
        const char* name;
        Complex a, b;
    } cases[] = {
        {"zero by zero", {0, 0}, {0, -0.0L}},
        {"one by zero", {1, 0}, {0, -0.0L}},
        {"large by zero", {-3, 1e300L}, {0, -0.0L}},
        {"a divisor whose square underflows to zero", {1, 0}, {1e-2500L, 1e-2500L}},
    };
    for (const auto& c : cases) {
        Complex b = {opaque(c.b.re), opaque(c.b.im)};
        ChildResult r = run_in_child([&] { complex_div(c.a, b); });
        EXPECT_EQ(r.status, 1) << c.name;
        EXPECT_EQ(r.err, division_message) << c.name;
    }
}

struct SqrtCase {
    const char* name;
    Complex z;
    Complex want;
};

// Several rows sit on either side of the 1e-10 limit on y, where the result jumps: (-4, -1e-11) is
// taken as real and gives +2i, while (-4, -1e-9) keeps its sign and gives -2i. For (1e10, 1e-9)
// the tiny square is lost in 1e20, so m equals x and the imaginary part is zero.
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
    // The second value makes z.re + m cancel almost completely, from 5.5 down to about 9e-8, so a
    // difference in how m was rounded shows in the result. The third covers a negative imaginary
    // part.
    for (Complex z : args) {
        // The casts to double are the steps being checked; the products and the sum before them
        // stay in extended.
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

TEST(RoundToDouble, RoundsToNearestAndTrapsOnOverflow)
{
    EXPECT_EQ(round_to_double(1 + ldexpl(1, -60)), 1.0L);
    EXPECT_EQ(round_to_double(1 + ldexpl(1, -52)), 1 + ldexpl(1, -52));
    // 2^1024 - 2^970 is the first value that rounds beyond the largest double.
    EXPECT_EQ(round_to_double(opaque(ldexpl(1, 1024) - ldexpl(1, 971))), ldexpl(1, 1024) - ldexpl(1, 971));
    // Midway between the largest double, 2^1024 - 2^971, and 2^1024. The largest double has an odd
    // significand, so the tie goes up and overflows.
    long double edge = opaque(ldexpl(1, 1024) - ldexpl(1, 970));
    expect_fp_stop([&] { round_to_double(edge); }, "Overflow");
}

} // namespace
