#include <gtest/gtest.h>

#include <random>

#include "complex/complex.hpp"
#include "support/exact.hpp"
#include "support/exact_model.hpp"
#include "support/real_literal.hpp"
#include "support/test_name.hpp"

namespace {

// The model's own roundings, on values whose nearest neighbours are known:
// a wrong model would pass wrong arithmetic.
TEST(ExactModel, RoundsToNearestTiesToEvenWithGradualUnderflow)
{
    const Real big = pow2(64); // its unit in the last place is 2
    const Exact one = exact_of(1_r);
    const struct {
        const char* name;
        Real got, want;
    } cases[] = {
        {"a tie rounds down to the even neighbour", round_extended(exact_add(exact_of(big), one)),
         big},
        {"a tie rounds up to the even neighbour",
         round_extended(exact_add(exact_of(big + 2_r), one)), big + 4_r},
        {"above a tie rounds up",
         round_extended(exact_add(exact_of(big), exact_of(1_r + pow2(-60)))), big + 2_r},
        {"a double tie rounds to even", round_double(exact_of(1_r + pow2(-53))), 1_r},
        {"a double above the tie rounds up", round_double(exact_of(1_r + 3_r * pow2(-53))),
         1_r + pow2(-51)},
        {"half the smallest subnormal rounds to zero",
         round_extended(exact_mul(exact_of(pow2(-16445)), exact_of(0.5_r))), 0_r},
        {"a subnormal tie rounds to even",
         round_extended(exact_mul(exact_of(3_r * pow2(-16445)), exact_of(0.5_r))),
         pow2(-16444)},
        {"x - x is +0", round_extended(exact_sub(exact_of(-3_r), exact_of(-3_r))), 0_r},
        {"-0 + -0 is -0", round_extended(exact_add(exact_of(-0_r), exact_of(-0_r))), -0_r},
        {"a third", round_quotient(one, exact_of(3_r)), 1_r / 3_r},
        {"a negative quotient", round_quotient(exact_of(-2_r), exact_of(7_r)), -2_r / 7_r},
        {"the root of 2", round_root(exact_of(2_r)), real_sqrt(2_r)},
        {"an exact root", round_root(exact_of(9_r * pow2(-1000))), 3_r * pow2(-500)},
    };
    for (const auto& c : cases)
        expect_same(c.got, c.want, c.name);
}

// The operations as the exact model states them, one rounding to extended
// after each product, sum and quotient, in the order and grouping given.

Real mul_r(Real x, Real y)
{
    return round_extended(exact_mul(exact_of(x), exact_of(y)));
}

Real add_r(Real x, Real y)
{
    return round_extended(exact_add(exact_of(x), exact_of(y)));
}

Real sub_r(Real x, Real y)
{
    return round_extended(exact_sub(exact_of(x), exact_of(y)));
}

Real div_r(Real x, Real y)
{
    return round_quotient(exact_of(x), exact_of(y));
}

// The extended root of the double nearest to x.
Real root_of_double_r(Real x)
{
    return round_root(exact_of(round_double(exact_of(x))));
}

Real norm_r(Complex a)
{
    return add_r(mul_r(a.re, a.re), mul_r(a.im, a.im));
}

Complex model_mul(Complex a, Complex b)
{
    return {sub_r(mul_r(a.re, b.re), mul_r(a.im, b.im)),
            add_r(mul_r(a.re, b.im), mul_r(a.im, b.re))};
}

Complex model_square(Complex a)
{
    return {sub_r(mul_r(a.re, a.re), mul_r(a.im, a.im)), mul_r(mul_r(2_r, a.re), a.im)};
}

Complex model_div(Complex a, Complex b)
{
    Real d = norm_r(b);
    return {div_r(add_r(mul_r(a.re, b.re), mul_r(a.im, b.im)), d),
            div_r(sub_r(mul_r(a.im, b.re), mul_r(a.re, b.im)), d)};
}

Complex model_recip(Complex a)
{
    Real d = norm_r(a);
    return {div_r(a.re, d), div_r(-a.im, d)};
}

Real model_abs(Complex a)
{
    return root_of_double_r(norm_r(a));
}

// The general branch's half-sum: the sum rounded to a double, its absolute
// value halved in extended, rounded to a double again, and its root.
Real half_root_r(Real sum)
{
    Real d = real_fabs(round_double(exact_of(sum)));
    return root_of_double_r(div_r(d, 2_r));
}

Complex model_sqrt(Complex z)
{
    Real y = z.im;
    if (exact_compare(exact_of(real_fabs(round_double(exact_of(y)))), exact_of(1e-10_r)) <= 0)
        y = 0_r;
    if (y == 0_r)
        return z.re < 0_r ? Complex{0_r, root_of_double_r(-z.re)}
                          : Complex{root_of_double_r(z.re), 0_r};
    Real m = root_of_double_r(norm_r(z));
    Real re = half_root_r(add_r(z.re, m));
    Real im = half_root_r(add_r(-z.re, m));
    return {re, mul_r(im, y < 0_r ? -1_r : 1_r)};
}

Complex model_larger(Complex a, Complex b)
{
    return exact_compare(exact_of(norm_r(a)), exact_of(norm_r(b))) > 0 ? a : b;
}

Complex model_product(const Complex* c, int n)
{
    Complex acc = {1_r, 0_r};
    for (int i = 0; i < n; i++)
        acc = {sub_r(mul_r(acc.re, c[i].re), mul_r(acc.im, c[i].im)),
               add_r(mul_r(acc.re, c[i].im), mul_r(acc.im, c[i].re))};
    return acc;
}

Complex model_sum(const Complex* c, int n)
{
    Complex acc = {0_r, 0_r};
    for (int i = 0; i < n; i++)
        acc = {add_r(acc.re, c[i].re), add_r(acc.im, c[i].im)};
    return acc;
}

// The three values the product and the sum take, made from two.
struct Three {
    Complex c[3];
};

Three three_of(Complex a, Complex b)
{
    return {{a, b, {b.im, a.re}}};
}

struct ModelCase {
    const char* name;
    Complex (*program)(Complex, Complex);
    Complex (*model)(Complex, Complex);
    // b made from a by taking its real part one unit in the last place
    // towards zero: squared moduli closer than a double can tell apart.
    bool close_pair = false;
};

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
         return Complex{complex_abs(a), 0_r};
     },
     [](Complex a, Complex) {
         return Complex{model_abs(a), 0_r};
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
         return complex_sqrt({a.re, b.im * 1e-12_r});
     },
     [](Complex a, Complex b) {
         return model_sqrt({a.re, mul_r(b.im, 1e-12_r)});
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
Real random_real(std::mt19937_64& gen)
{
    uint64_t sig = gen() | (uint64_t{1} << 63);
    int exponent = static_cast<int>(gen() % 17) - 8;
    Real v = real_bits(sig, static_cast<uint16_t>(16383 + exponent));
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
    std::mt19937_64 gen(97531);
    int wrong = 0;
    for (int k = 0; k < 2000 && wrong < 5; k++) {
        Complex a = {random_real(gen), random_real(gen)};
        Complex b = {random_real(gen), random_real(gen)};
        if (c.close_pair)
            b = {next_toward_zero(a.re), a.im};
        Complex got = c.program(a, b);
        Complex want = c.model(a, b);
        if (!same(got, want)) {
            ADD_FAILURE() << c.name << " of (" << show(a) << ") and (" << show(b)
                          << "): " << show(got) << " instead of " << show(want);
            wrong++;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Operations, ComplexModel, testing::ValuesIn(model_cases),
                         [](const testing::TestParamInfo<ModelCase>& row) {
                             return test_name_of(row.param.name);
                         });

TEST(ComplexModel, LargerComparesTheExtendedSquares)
{
    // |1 + 2^-60|^2 = 1 + 2^-59 in extended, 1 as a double.
    Complex a = {1_r + pow2(-60), 0_r};
    Complex b = {1_r, 0_r};
    expect_same(model_larger(a, b), a, "the model");
}

} // namespace
