#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "complex/complex.hpp"
#include "poly/derivative.hpp"
#include "poly/eval.hpp"
#include "poly/poly.hpp"
#include "real/realtext.hpp"
#include "roots/laguerre.hpp"
#include "roots/laguerre_internal.hpp"
#include "roots/muller.hpp"
#include "support/exact.hpp"
#include "support/heap.hpp"
#include "support/interface.hpp"
#include "support/real_literal.hpp"
#include "support/test_name.hpp"

namespace {

// Element i is the coefficient of z^i, as in Polynomial.
using Coefs = std::vector<Complex>;

Polynomial as_poly(Coefs& c)
{
    return {static_cast<int16_t>(c.size() - 1), c.data()};
}

// v as "%23.15Lf" and as "%7.2LE" write it.
std::string fixed_text(Real v)
{
    char buf[64];
    real_fixed(buf, sizeof buf, report_part_width, report_part_decimals, v);
    return buf;
}

std::string exponent_text(Real v)
{
    char buf[64];
    real_exponent(buf, sizeof buf, report_test_width, report_test_decimals, v);
    return buf;
}

// In the C library's heap, blocks of 1032 bytes or less pass through the
// per-thread cache, where a freed block still counts as held, so only arrays
// of 33 elements (1056 bytes) or more are seen to be released: the storage
// checks need a degree of 32 or more.
constexpr size_t storage_check_elements = 33;

// Without this the storage checks below could pass by measuring nothing.
TEST(SolverStorage, TheHeapMeasureSeesAnArrayComeAndGo)
{
    size_t before = heap_in_use();
    Polynomial p = {static_cast<int16_t>(storage_check_elements - 1), nullptr};
    poly_alloc(p);
    EXPECT_GE(heap_in_use(), before + storage_check_elements * sizeof(Complex));
    poly_free(p);
    EXPECT_EQ(heap_in_use(), before);
}

// The exits a search can take: the test on p at the start of a pass, the
// test on q(1/z) there (Laguerre), the guard on |x1 - x0| and the one on the
// denominator (Muller), or the tests after the last step: on q(1/z)
// (Laguerre), else on p.
enum class Exit { any, at_p, at_q, at_spacing, at_denominator, at_end_q, at_end };

struct Outcome {
    bool result;
    Complex z;
    int steps;
    Exit exit;
};

// An independent walk of Laguerre's method, every operation written out:
// this helper, the term, the step and the walk below.
Complex times(Real f, Complex a)
{
    return {f * a.re, f * a.im};
}

// (n-1)((n-1) p'^2 - n p p''), each factor applied to both parts.
Complex term_written_out(Polynomial p, Complex z)
{
    Real n = real_from_int(p.degree);
    Real n1 = real_from_int(p.degree - 1);
    Complex pz = poly_eval(p, z);
    Complex d1 = poly_eval_d1(p, z);
    Complex d2 = poly_eval_d2(p, z);
    return times(n1, complex_sub(times(n1, complex_square(d1)), times(n, complex_mul(pz, d2))));
}

// z - n p / (p' +- sqrt((n-1)((n-1) p'^2 - n p p''))), the sign giving the
// denominator of strictly larger modulus, the minus sign on a tie.
Complex laguerre_next(Polynomial p, Complex z)
{
    Real n = real_from_int(p.degree);
    Complex pz = poly_eval(p, z);
    Complex d1 = poly_eval_d1(p, z);
    Complex r = complex_sqrt(term_written_out(p, z));
    Complex plus = {d1.re + r.re, d1.im + r.im};
    Complex minus = {d1.re - r.re, d1.im - r.im};
    Real norm_plus = plus.re * plus.re + plus.im * plus.im;
    Real norm_minus = minus.re * minus.re + minus.im * minus.im;
    Complex den = norm_plus > norm_minus ? plus : minus;
    Complex a = complex_div(times(n, pz), den);
    return {z.re - a.re, z.im - a.im};
}

// max(limit, 0) + 1 steps unless a pass ends early; the pass tests p, then
// q(1/z); after the last step q(1/z) is tested first.
Outcome laguerre_walk(Coefs c, Complex z, Real tol, int limit)
{
    Polynomial p = as_poly(c);
    Coefs rc(c.rbegin(), c.rend());
    Polynomial q = as_poly(rc);
    const int allowed = std::max(limit, 0) + 1;
    for (int steps = 0; steps < allowed; steps++) {
        if (complex_abs(poly_eval(p, z)) < tol)
            return {1, z, steps, Exit::at_p};
        if (complex_abs(poly_eval(q, complex_recip(z))) < tol)
            return {1, z, steps, Exit::at_q};
        z = laguerre_next(p, z);
    }
    if (complex_abs(poly_eval(q, complex_recip(z))) < tol)
        return {1, z, allowed, Exit::at_end_q};
    bool result = complex_abs(poly_eval(p, z)) < tol;
    return {result, z, allowed, Exit::at_end};
}

// An independent walk of Muller's method.
Outcome muller_walk(Coefs c, Complex z, Real tol, int limit, Real spacing)
{
    Polynomial p = as_poly(c);
    Real twice = 2_r * spacing;
    Complex x[3] = {z, {z.re + spacing, z.im + spacing}, {z.re + twice, z.im + twice}};
    const int allowed = std::max(limit, 0) + 1;
    for (int steps = 0; steps < allowed; steps++) {
        if (complex_abs(poly_eval(p, z)) < tol)
            return {1, z, steps, Exit::at_p};
        Complex h1 = complex_sub(x[1], x[0]);
        if (complex_abs(h1) < 1e-12_r)
            return {0, z, steps, Exit::at_spacing};
        Complex h2 = complex_sub(x[2], x[1]);
        Complex q = complex_div(h2, h1);
        Complex qq = complex_square(q);
        Complex q1 = complex_add_real(1_r, q);
        Complex f[3] = {poly_eval(p, x[0]), poly_eval(p, x[1]), poly_eval(p, x[2])};

        Complex a_factors[3] = {complex_neg(q), q1, f[1]};
        Complex a_terms[3] = {complex_mul(q, f[2]), complex_product(3, a_factors),
                              complex_mul(qq, f[0])};
        Complex A = complex_sum(3, a_terms);
        Complex q2p1 = complex_add_real(1_r, complex_scale(2_r, q));
        Complex b_terms[3] = {complex_mul(q2p1, f[2]),
                              complex_mul(complex_neg(complex_square(q1)), f[1]),
                              complex_mul(qq, f[0])};
        Complex B = complex_sum(3, b_terms);
        Complex C = complex_mul(f[2], q1);

        Complex s =
            complex_sqrt(complex_sub(complex_square(B), complex_scale(4_r, complex_mul(A, C))));
        Complex D = complex_larger(complex_add(B, s), complex_sub(B, s));
        if (complex_abs(D) < 1e-12_r) {
            bool result = complex_abs(poly_eval(p, x[2])) < tol;
            return {result, z, steps, Exit::at_denominator};
        }
        Complex r = complex_div(complex_scale(2_r, C), D);
        z = complex_sub(x[2], complex_mul(h2, r));
        x[0] = x[1];
        x[1] = x[2];
        x[2] = z;
    }
    bool result = complex_abs(poly_eval(p, z)) < tol;
    return {result, z, allowed, Exit::at_end};
}

const Complex one_one = {1_r, 1_r};

struct Case {
    const char* name;
    Coefs coef;
    Complex start = one_one;
    Real tol = coarse_tol;
    int16_t limit = search_limit;
    Real spacing = 0_r; // Muller only
    // What the walk must show, where the case states it: the exit, the number
    // of steps (-1: not stated), the result, the exact point.
    Exit exit = Exit::any;
    int steps = -1;
    std::optional<bool> result = {};
    std::optional<Complex> z = {};
    // Mathematical roots: a converged search must end within `within` of one.
    Coefs roots = {};
    Real within = 0_r;
    // The final point must differ from that of one step more, so that the
    // bit-for-bit match pins the number of steps.
    bool count_visible = false;
};

// The badly scaled degree-8 polynomial; highest first its coefficients are
// 1, -2e24, -19, 33.508611, 18, 7e18, -9e15, -19, -6+4i.
Coefs badly_scaled()
{
    return {{-6_r, 4_r},
            {-19_r, 0_r},
            {-9000000000000000_r, 0_r},
            {7000000000000000000_r, 0_r},
            {18_r, 0_r},
            {33.508611_r, 0_r},
            {-19_r, 0_r},
            {-2e24_r, 0_r},
            {1_r, 0_r}};
}

// Degree 6 with complex coefficients: neither n nor n - 1 is a power of 2, so
// every scaling by them rounds.
Coefs degree_6()
{
    return {{0.7_r, -1.3_r}, {-2.1_r, 0.4_r}, {1.9_r, 0_r}, {0_r, 0.3_r},
            {-1.1_r, 0.6_r}, {0.45_r, -0.2_r}, {1_r, 0_r}};
}

// z^3 - c: its root has modulus 1/2 for c = 1/8 and 2 for c = 8.
Coefs cube_minus(Real c)
{
    return {{-c, 0_r}, {0_r, 0_r}, {0_r, 0_r}, {1_r, 0_r}};
}

// |p| at the point one Laguerre step from the start reaches, times a factor.
Real residual_after_step(Coefs c, Complex start, Real factor)
{
    Polynomial p = as_poly(c);
    return factor * complex_abs(poly_eval(p, laguerre_next(p, start)));
}

// (z - 1)^3 (z + 1): Laguerre converges only linearly to the triple root.
Coefs triple_root()
{
    return {{-1_r, 0_r}, {2_r, 0_r}, {0_r, 0_r}, {-2_r, 0_r}, {1_r, 0_r}};
}

// z^40 - 1 from 3+1i: Muller creeps inwards for more than 51 updates.
Coefs z40_minus_1()
{
    Coefs c(41, Complex{0_r, 0_r});
    c[0] = {-1_r, 0_r};
    c[40] = {1_r, 0_r};
    return c;
}

// z^40 - 2^40: near 2 the test on q accepts what the test on p does not.
Coefs z40_minus_2_40()
{
    Coefs c = z40_minus_1();
    c[0] = {-1099511627776_r, 0_r};
    return c;
}

Real distance_to_nearest(Complex z, const Coefs& roots)
{
    Real best = complex_abs(complex_sub(z, roots[0]));
    for (Complex r : roots)
        best = std::min(best, complex_abs(complex_sub(z, r)));
    return best;
}

using Solver = bool (*)(const Case&, Complex&);
using Walker = Outcome (*)(const Case&, int16_t limit);

bool run_laguerre(const Case& c, Complex& z)
{
    Coefs coef = c.coef;
    return laguerre_solve(as_poly(coef), z, c.tol, c.limit);
}

bool run_muller(const Case& c, Complex& z)
{
    Coefs coef = c.coef;
    return muller_solve(as_poly(coef), z, c.tol, c.limit, c.spacing);
}

Outcome walk_laguerre(const Case& c, int16_t lim)
{
    return laguerre_walk(c.coef, c.start, c.tol, lim);
}

Outcome walk_muller(const Case& c, int16_t lim)
{
    return muller_walk(c.coef, c.start, c.tol, lim, c.spacing);
}

void check_case(const Case& c, Solver solve, Walker walk)
{
    SCOPED_TRACE(c.name);
    Outcome expected = walk(c, c.limit);
    if (c.exit != Exit::any) {
        EXPECT_EQ(static_cast<int>(expected.exit), static_cast<int>(c.exit));
    }
    if (c.steps >= 0) {
        EXPECT_EQ(expected.steps, c.steps);
    }
    if (c.result) {
        EXPECT_EQ(expected.result, *c.result);
    }
    if (c.z) {
        EXPECT_TRUE(same(expected.z, *c.z)) << show(expected.z) << " by hand " << show(*c.z);
    }
    if (!c.roots.empty()) {
        Real distance = distance_to_nearest(expected.z, c.roots);
        EXPECT_TRUE(distance < c.within) << show(distance) << " from the nearest root";
    }
    if (c.count_visible) {
        Outcome longer = walk(c, static_cast<int16_t>(std::max<int>(c.limit, 0) + 1));
        EXPECT_FALSE(same(longer.z, expected.z)) << "one more step leaves the point unchanged";
    }

    Complex z = c.start;
    size_t before = heap_in_use();
    bool result = solve(c, z);
    if (c.coef.size() >= storage_check_elements) {
        EXPECT_EQ(heap_in_use(), before) << "storage left behind";
    }
    EXPECT_EQ(result, expected.result);
    EXPECT_TRUE(same(z, expected.z)) << show(z) << " expected " << show(expected.z);
}

// A failing row names itself, and each row is a test of its own: a trap in
// one ends only that row's test.
void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

std::string row_name(const testing::TestParamInfo<Case>& row)
{
    return test_name_of(row.param.name);
}

class LaguerreSolve : public testing::TestWithParam<Case> {};
class MullerSolve : public testing::TestWithParam<Case> {};

TEST_P(LaguerreSolve, MatchesTheWalk)
{
    check_case(GetParam(), run_laguerre, walk_laguerre);
}

TEST_P(MullerSolve, MatchesTheWalk)
{
    check_case(GetParam(), run_muller, walk_muller);
}

struct TermCase {
    const char* name;
    Coefs coef;
    Complex z;
    Complex expected;
};

TEST(LaguerreTerm, WorkedValues)
{
    const TermCase cases[] = {
        // 2 (2 p'^2 - 3 p p'') with p = 2, p' = 3, p'' = 6.
        {"z^3 + 1 at 1",
         {{1_r, 0_r}, {0_r, 0_r}, {0_r, 0_r}, {1_r, 0_r}},
         {1_r, 0_r},
         {-36_r, 0_r}},
        // p = 1 - i, p' = -3, p'' = 6i.
        {"z^3 + 1 at i",
         {{1_r, 0_r}, {0_r, 0_r}, {0_r, 0_r}, {1_r, 0_r}},
         {0_r, 1_r},
         {0_r, -36_r}},
        {"degree 1 gives 0", {{3_r, -1_r}, {2_r, 5_r}}, {1_r, 1_r}, {0_r, 0_r}},
        {"degree 0 gives 0", {{3_r, -1_r}}, {1_r, 1_r}, {0_r, 0_r}},
        // p' = p'' = 0 at the triple point 1+i.
        {"(z-(1+i))^3 - 1 at 1+i",
         {{1_r, -2_r}, {0_r, 6_r}, {-3_r, -3_r}, {1_r, 0_r}},
         {1_r, 1_r},
         {0_r, 0_r}},
    };
    for (const TermCase& c : cases) {
        SCOPED_TRACE(c.name);
        Coefs coef = c.coef;
        Complex t = laguerre_term(as_poly(coef), c.z);
        EXPECT_EQ(t.re, c.expected.re);
        EXPECT_EQ(t.im, c.expected.im);
    }
}

// The term is handed back unrounded, so it shows the grouping of every
// product that the square root's double roundings would hide.
TEST(LaguerreTerm, MatchesTheWrittenOutFormula)
{
    struct Point {
        const char* name;
        Coefs coef;
        Complex z;
    };
    const Point points[] = {
        {"degree 6 at 1+i", degree_6(), one_one},
        {"degree 6 at 0.3-0.7i", degree_6(), {0.3_r, -0.7_r}},
        {"degree 6 at -1.7+0.1i", degree_6(), {-1.7_r, 0.1_r}},
        {"degree 40 at 1.01+0.01i", z40_minus_1(), {1.01_r, 0.01_r}},
        {"badly scaled degree 8 at 1+i", badly_scaled(), one_one},
    };
    for (const Point& c : points) {
        SCOPED_TRACE(c.name);
        Coefs coef = c.coef;
        Polynomial p = as_poly(coef);
        Complex t = laguerre_term(p, c.z);
        Complex expected = term_written_out(p, c.z);
        EXPECT_TRUE(same(t, expected)) << show(t) << " expected " << show(expected);
    }
}

// Laguerre's behaviour at each exit.
std::vector<Case> laguerre_edge_cases()
{
    const Real above_half = next_away(0.5_r);
    const Real above_one = next_away(1_r);
    return {
        // |p(1+i)| is about 1e-6; a step would move z by that much.
        {.name = "start meeting tol in p is returned unchanged",
         .coef = {{-1_r + 1e-6_r, -1_r}, {1_r, 0_r}},
         .exit = Exit::at_p,
         .steps = 0,
         .result = true,
         .z = one_one},
        // |p| about 2e-3, |q(1/z)| = |p| / |z|^2 about 2e-5.
        {.name = "start meeting tol in q only is returned unchanged",
         .coef = {{-100_r, 0_r}, {0_r, 0_r}, {1_r, 0_r}},
         .start = {10.0001_r, 0_r},
         .tol = 1e-4_r,
         .exit = Exit::at_q,
         .steps = 0,
         .result = true,
         .z = Complex{10.0001_r, 0_r}},
        // Testing q first would form 1/0 and stop the program.
        {.name = "p is tested before q: a start at 0 is accepted",
         .coef = {{1e-6_r, 0_r}, {1_r, 0_r}},
         .start = {0_r, 0_r},
         .exit = Exit::at_p,
         .steps = 0,
         .result = true,
         .z = Complex{0_r, 0_r}},
        // Both denominators are a_1 = 1: z - p(z) lands exactly on the root.
        {.name = "degree 1: Newton's step, then success",
         .coef = {{-0.5_r, -0.25_r}, {1_r, 0_r}},
         .exit = Exit::at_p,
         .steps = 1,
         .result = true,
         .z = Complex{0.5_r, 0.25_r}},
        {.name = "degree 0 below tol returns at once",
         .coef = {{1e-6_r, 0_r}},
         .exit = Exit::at_p,
         .steps = 0,
         .result = true,
         .z = one_one},
        // At z = 1, p' = 0 and the root is 2i: D- = -2i gives the root 1 - i,
        // D+ would give 1 + i.
        {.name = "equal moduli of D+ and D- choose D-",
         .coef = {{2_r, 0_r}, {-2_r, 0_r}, {1_r, 0_r}},
         .start = {1_r, 0_r},
         .exit = Exit::at_p,
         .steps = 1,
         .result = true,
         .z = Complex{1_r, -1_r}},
        {.name = "|p| equal to tol is not success",
         .coef = {{0_r, 0_r}, {1_r, 0_r}},
         .start = {0.5_r, 0_r},
         .tol = 0.5_r,
         .limit = 1,
         .exit = Exit::at_p,
         .steps = 1,
         .result = true,
         .z = Complex{0_r, 0_r}},
        {.name = "tol just above |p| is success",
         .coef = {{0_r, 0_r}, {1_r, 0_r}},
         .start = {0.5_r, 0_r},
         .tol = above_half,
         .limit = 1,
         .exit = Exit::at_p,
         .steps = 0,
         .result = true,
         .z = Complex{0.5_r, 0_r}},
        // p = z^2 at 2: |p| = 4, |q(1/z)| = 1; the step goes to 0.
        {.name = "|q(1/z)| equal to tol is not success",
         .coef = {{0_r, 0_r}, {0_r, 0_r}, {1_r, 0_r}},
         .start = {2_r, 0_r},
         .tol = 1_r,
         .limit = 1,
         .exit = Exit::at_p,
         .steps = 1,
         .result = true,
         .z = Complex{0_r, 0_r}},
        {.name = "tol just above |q(1/z)| is success",
         .coef = {{0_r, 0_r}, {0_r, 0_r}, {1_r, 0_r}},
         .start = {2_r, 0_r},
         .tol = above_one,
         .limit = 1,
         .exit = Exit::at_q,
         .steps = 0,
         .result = true,
         .z = Complex{2_r, 0_r}},
        // p = z: the step lands on 0, where the next pass accepts p before 1/z.
        {.name = "p before q in the second pass, at z = 0",
         .coef = {{0_r, 0_r}, {1_r, 0_r}},
         .limit = 1,
         .exit = Exit::at_p,
         .steps = 1,
         .result = true,
         .z = Complex{0_r, 0_r}},
        {.name = "fine call from a point already below 1e-11 returns at once",
         .coef = {{-1_r - 1e-12_r, 0_r}, {1_r, 0_r}},
         .start = {1_r, 0_r},
         .tol = fine_tol,
         .exit = Exit::at_p,
         .steps = 0,
         .result = true,
         .z = Complex{1_r, 0_r}},
        {.name = "storage released at the exit on p",
         .coef = z40_minus_1(),
         .start = {1_r, 0_r},
         .exit = Exit::at_p,
         .steps = 0,
         .result = true,
         .z = Complex{1_r, 0_r}},
        // |p| about 4.4e5, |q(1/z)| = |p| / 2^40 about 4e-7.
        {.name = "storage released at the exit on q",
         .coef = z40_minus_2_40(),
         .start = {2.00000002_r, 0_r},
         .exit = Exit::at_q,
         .steps = 0,
         .result = true,
         .z = Complex{2.00000002_r, 0_r}},
        {.name = "storage released after the last step",
         .coef = z40_minus_1(),
         .start = {1.01_r, 0.01_r},
         .tol = 0_r,
         .limit = 0,
         .exit = Exit::at_end,
         .steps = 1,
         .result = false},
        // |q(1/z)| = |p| / |z|^3: about |p| / 8 near the root 2 and 8 |p|
        // near the root 0.5. tol is put between the two after the step.
        {.name = "after the last step q accepts what p does not",
         .coef = cube_minus(8_r),
         .start = {2.2_r, 0_r},
         .tol = residual_after_step(cube_minus(8_r), {2.2_r, 0_r}, 0.5_r),
         .limit = 0,
         .exit = Exit::at_end_q,
         .steps = 1,
         .result = true},
        {.name = "after the last step p accepts what q does not",
         .coef = cube_minus(0.125_r),
         .start = {0.6_r, 0_r},
         .tol = residual_after_step(cube_minus(0.125_r), {0.6_r, 0_r}, 2_r),
         .limit = 0,
         .exit = Exit::at_end,
         .steps = 1,
         .result = true},
        {.name = "limit 50 without convergence makes 51 steps",
         .coef = triple_root(),
         .tol = 0_r,
         .exit = Exit::at_end,
         .steps = 51,
         .result = false,
         .count_visible = true},
        {.name = "limit 0 makes one step",
         .coef = triple_root(),
         .tol = 0_r,
         .limit = 0,
         .exit = Exit::at_end,
         .steps = 1,
         .result = false,
         .count_visible = true},
        {.name = "negative limit makes one step",
         .coef = triple_root(),
         .tol = 0_r,
         .limit = -3,
         .exit = Exit::at_end,
         .steps = 1,
         .result = false,
         .count_visible = true},
    };
}

INSTANTIATE_TEST_SUITE_P(EdgeCases, LaguerreSolve, testing::ValuesIn(laguerre_edge_cases()), row_name);

const std::string division_stop = pattern_of(division_by_zero);

TEST(LaguerreSolveDeathTest, ZeroDenominatorIsTheDivisionStop)
{
    // p = -1 and p' = p'' = 0 at 1+i, and |q(1/z)| is about 0.354: the first
    // step divides by zero.
    Coefs cubic = {{1_r, -2_r}, {0_r, 6_r}, {-3_r, -3_r}, {1_r, 0_r}};
    Polynomial p = as_poly(cubic);
    EXPECT_TRUE(same(poly_eval(p, one_one), Complex{-1_r, 0_r}));
    EXPECT_TRUE(same(poly_eval_d1(p, one_one), Complex{0_r, 0_r}));
    EXPECT_TRUE(same(poly_eval_d2(p, one_one), Complex{0_r, 0_r}));
    EXPECT_EXIT(
        {
            Complex z = one_one;
            laguerre_solve(p, z, coarse_tol, search_limit);
        },
        ::testing::ExitedWithCode(1), division_stop);

    Coefs constant = {{2_r, 0_r}};
    EXPECT_EXIT(
        {
            Complex z = one_one;
            laguerre_solve(as_poly(constant), z, coarse_tol, search_limit);
        },
        ::testing::ExitedWithCode(1), division_stop);
}

TEST(LaguerreSolveDeathTest, QIsTestedFirstAfterTheLastStep)
{
    // p = z: the one step allowed lands on 0, and the final test on q forms
    // 1/0 before p(0) = 0 could be accepted.
    Coefs coef = {{0_r, 0_r}, {1_r, 0_r}};
    EXPECT_EXIT(
        {
            Complex z = one_one;
            laguerre_solve(as_poly(coef), z, coarse_tol, 0);
        },
        ::testing::ExitedWithCode(1), pattern_of(fp_domain));
}

// Vertex at x2 = 0.5+0.5i for the start 0 and spacing 0.25: B = 0 exactly.
Coefs vertex_at_x2(Complex c)
{
    return {{c.re, 0.5_r + c.im}, {-1_r, -1_r}, {1_r, 0_r}};
}

// Muller's behaviour at each exit.
std::vector<Case> muller_edge_cases()
{
    const Real above_half = next_away(0.5_r);
    return {
        {.name = "start meeting tol is returned unchanged",
         .coef = {{-1e-6_r, 0_r}, {1_r, 0_r}},
         .start = {0_r, 0_r},
         .spacing = muller_spacing,
         .exit = Exit::at_p,
         .steps = 0,
         .result = true,
         .z = Complex{0_r, 0_r}},
        {.name = "zero spacing fails at the guard",
         .coef = {{1_r, 0_r}, {0_r, 0_r}, {1_r, 0_r}},
         .exit = Exit::at_spacing,
         .steps = 0,
         .result = false,
         .z = one_one},
        // |x1 - x0| = 7e-13 * sqrt(2), below 1e-12.
        {.name = "spacing 7e-13 fails at the guard",
         .coef = {{-1_r, 0_r}, {1_r, 0_r}},
         .start = {0_r, 0_r},
         .spacing = 7e-13_r,
         .exit = Exit::at_spacing,
         .steps = 0,
         .result = false,
         .z = Complex{0_r, 0_r}},
        // |x1 - x0| = 7.1e-13 * sqrt(2), just above 1e-12; D is about 4e-12.
        // Values of p this close together lose digits, so the secant steps
        // are rough, but they reach the root.
        {.name = "spacing 7.1e-13 passes both guards",
         .coef = {{-1_r, 0_r}, {1_r, 0_r}},
         .start = {0_r, 0_r},
         .spacing = 7.1e-13_r,
         .exit = Exit::at_p,
         .result = true,
         .roots = {{1_r, 0_r}},
         .within = 1e-5_r},
        {.name = "spacing lost in large parts fails at the guard",
         .coef = {{0_r, 0_r}, {1_r, 0_r}},
         .start = {1e20_r, 1e20_r},
         .spacing = 1_r,
         .exit = Exit::at_spacing,
         .steps = 0,
         .result = false,
         .z = Complex{1e20_r, 1e20_r}},
        {.name = "zero spacing with a start meeting tol succeeds",
         .coef = {{-1e-6_r, 0_r}, {1_r, 0_r}},
         .start = {0_r, 0_r},
         .exit = Exit::at_p,
         .steps = 0,
         .result = true,
         .z = Complex{0_r, 0_r}},
        // A = 0, D = 2B, and the secant step through x1 and x2 is exact here.
        {.name = "degree 1: the secant step, then success",
         .coef = {{-0.5_r, -0.25_r}, {1_r, 0_r}},
         .start = {0_r, 0_r},
         .spacing = 0.25_r,
         .exit = Exit::at_p,
         .steps = 1,
         .result = true,
         .z = Complex{0.5_r, 0.25_r}},
        // s = 1 - i, D = B - s = -1 + i gives the root 0.5 + 1.5i; B + s
        // would give the other root, 0.5 - 0.5i.
        {.name = "equal moduli of B + s and B - s choose B - s",
         .coef = vertex_at_x2({1_r, 0_r}),
         .start = {0_r, 0_r},
         .spacing = 0.25_r,
         .exit = Exit::at_p,
         .steps = 1,
         .result = true,
         .z = Complex{0.5_r, 1.5_r}},
        {.name = "|p| equal to tol is not success",
         .coef = {{-0.5_r, 0_r}, {1_r, 0_r}},
         .start = {0_r, 0_r},
         .tol = 0.5_r,
         .spacing = 0.25_r,
         .exit = Exit::at_p,
         .steps = 1,
         .result = true,
         .z = Complex{0.5_r, 0_r}},
        {.name = "tol just above |p| is success",
         .coef = {{-0.5_r, 0_r}, {1_r, 0_r}},
         .start = {0_r, 0_r},
         .tol = above_half,
         .spacing = 0.25_r,
         .exit = Exit::at_p,
         .steps = 0,
         .result = true,
         .z = Complex{0_r, 0_r}},
        // (z - x2)^2: B = C = 0, so D = 0; p(x2) = 0 although p(start) = 0.5i.
        {.name = "zero denominator judges x2 and keeps the start",
         .coef = vertex_at_x2({0_r, 0_r}),
         .start = {0_r, 0_r},
         .spacing = 0.25_r,
         .exit = Exit::at_denominator,
         .steps = 0,
         .result = true,
         .z = Complex{0_r, 0_r}},
        {.name = "zero denominator with |p(x2)| not below tol fails",
         .coef = vertex_at_x2({0_r, 0_r}),
         .start = {0_r, 0_r},
         .tol = 0_r,
         .spacing = 0.25_r,
         .exit = Exit::at_denominator,
         .steps = 0,
         .result = false,
         .z = Complex{0_r, 0_r}},
        {.name = "fine call from a point already below 1e-11 returns at once",
         .coef = {{-1_r - 1e-12_r, 0_r}, {1_r, 0_r}},
         .start = {1_r, 0_r},
         .tol = fine_tol,
         .spacing = muller_spacing,
         .exit = Exit::at_p,
         .steps = 0,
         .result = true,
         .z = Complex{1_r, 0_r}},
        {.name = "limit 0: the final test after one update succeeds",
         .coef = {{-0.5_r, -0.25_r}, {1_r, 0_r}},
         .start = {0_r, 0_r},
         .limit = 0,
         .spacing = 0.25_r,
         .exit = Exit::at_end,
         .steps = 1,
         .result = true,
         .z = Complex{0.5_r, 0.25_r}},
        {.name = "limit 50 without convergence makes 51 updates",
         .coef = z40_minus_1(),
         .start = {3_r, 1_r},
         .spacing = muller_spacing,
         .exit = Exit::at_end,
         .steps = 51,
         .result = false,
         .count_visible = true},
        {.name = "limit 0 makes one update",
         .coef = z40_minus_1(),
         .start = {3_r, 1_r},
         .limit = 0,
         .spacing = muller_spacing,
         .exit = Exit::at_end,
         .steps = 1,
         .result = false,
         .count_visible = true},
        {.name = "negative limit makes one update",
         .coef = z40_minus_1(),
         .start = {3_r, 1_r},
         .limit = -1,
         .spacing = muller_spacing,
         .exit = Exit::at_end,
         .steps = 1,
         .result = false,
         .count_visible = true},
    };
}

INSTANTIATE_TEST_SUITE_P(EdgeCases, MullerSolve, testing::ValuesIn(muller_edge_cases()), row_name);

// (2+3i) z + (4-i): root (-5+14i)/13.
Coefs linear()
{
    return {{4_r, -1_r}, {2_r, 3_r}};
}
const Coefs linear_root = {{-5_r / 13_r, 14_r / 13_r}};

// z^2 + 2z + 5: roots -1 +- 2i.
Coefs complex_pair()
{
    return {{5_r, 0_r}, {2_r, 0_r}, {1_r, 0_r}};
}
const Coefs complex_pair_roots = {{-1_r, 2_r}, {-1_r, -2_r}};

// (z - 2)^2.
Coefs double_root()
{
    return {{4_r, 0_r}, {-4_r, 0_r}, {1_r, 0_r}};
}
const Coefs double_root_roots = {{2_r, 0_r}};

// (z - 1)(z - 2)(z - 3).
Coefs three_real()
{
    return {{-6_r, 0_r}, {11_r, 0_r}, {-6_r, 0_r}, {1_r, 0_r}};
}
const Coefs three_real_roots = {{1_r, 0_r}, {2_r, 0_r}, {3_r, 0_r}};

// The searches both methods end with a root, from the driver's settings.
std::vector<Case> converging_searches()
{
    return {
        {.name = "degree 1, complex coefficients",
         .coef = linear(),
         .exit = Exit::at_p,
         .result = true,
         .roots = linear_root,
         .within = 1e-4_r},
        {.name = "quadratic with complex roots",
         .coef = complex_pair(),
         .result = true,
         .roots = complex_pair_roots,
         .within = 1e-4_r},
        {.name = "quadratic with complex roots, fine",
         .coef = complex_pair(),
         .start = {-1.001_r, 2.001_r},
         .tol = fine_tol,
         .result = true,
         .roots = complex_pair_roots,
         .within = 1e-9_r},
        // |p| = |z - 2|^2 below 1e-5 puts z within about 3.2e-3 of the root.
        {.name = "double root",
         .coef = double_root(),
         .result = true,
         .roots = double_root_roots,
         .within = 4e-3_r},
        {.name = "three real roots",
         .coef = three_real(),
         .result = true,
         .roots = three_real_roots,
         .within = 1e-4_r},
        {.name = "degree 6, complex coefficients", .coef = degree_6(), .result = true},
        {.name = "degree 6, complex coefficients, fine",
         .coef = degree_6(),
         .tol = fine_tol,
         .result = true},
    };
}

std::vector<Case> laguerre_whole_searches()
{
    std::vector<Case> cases = converging_searches();
    // Every early exit is a success, so a failure has made all 51 steps.
    cases.push_back({.name = "badly scaled degree 8 fails",
                     .coef = badly_scaled(),
                     .exit = Exit::at_end,
                     .steps = 51,
                     .result = false});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(WholeSearches, LaguerreSolve, testing::ValuesIn(laguerre_whole_searches()),
                         row_name);

std::vector<Case> muller_whole_searches()
{
    std::vector<Case> cases = converging_searches();
    cases.push_back({.name = "badly scaled degree 8 succeeds", .coef = badly_scaled(), .result = true});
    for (Case& c : cases)
        c.spacing = muller_spacing;
    return cases;
}

INSTANTIATE_TEST_SUITE_P(WholeSearches, MullerSolve, testing::ValuesIn(muller_whole_searches()),
                         row_name);

// The whole cascade on the badly scaled polynomial: Laguerre's coarse call
// fails, Muller's succeeds and is refined, and the point and both residuals
// print as a whole run of the program reports them.
TEST(RootCascade, BadlyScaledPolynomialEndsWithMuller)
{
    Coefs coef = badly_scaled();
    Polynomial p = as_poly(coef);

    Complex z = one_one;
    EXPECT_FALSE(laguerre_solve(p, z, coarse_tol, search_limit));

    z = one_one;
    ASSERT_TRUE(muller_solve(p, z, coarse_tol, search_limit, muller_spacing));
    Outcome coarse = muller_walk(coef, one_one, coarse_tol, search_limit, muller_spacing);
    EXPECT_TRUE(same(z, coarse.z));

    muller_solve(p, z, fine_tol, search_limit, muller_spacing);
    Outcome fine = muller_walk(coef, coarse.z, fine_tol, search_limit, muller_spacing);
    EXPECT_TRUE(same(z, fine.z));

    Coefs reversed(coef.rbegin(), coef.rend());
    Complex pz = poly_eval(p, z);
    Complex qw = poly_eval(as_poly(reversed), complex_recip(z));
    EXPECT_EQ(fixed_text(z.re), "     -0.043568705626175");
    EXPECT_EQ(fixed_text(z.im), "      0.000000000000000");
    EXPECT_EQ(exponent_text(complex_abs(pz)), "5.34E-06");
    EXPECT_EQ(exponent_text(complex_abs(qw)), "3.01E+06");
}

} // namespace
