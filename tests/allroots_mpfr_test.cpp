/*
 * Solves polynomials with allroots_solve and checks the returned disks with 256-bit MPFR
 * arithmetic. Where the roots are known, from a formula, a chosen list or a reference file, they
 * are counted into the disks and compared with the multiplicities. Where they are not, Newton's
 * method starts from the center of a disk and has to end inside it. Scaled and degenerate inputs
 * are compared bit for bit, and inputs at the ends of the range are checked for a complete count.
 * Solved owns the disk list of one call, and set_real and real_of_mp carry values between Real and
 * MPFR.
 */
#include <gtest/gtest.h>
#include <mpfr.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "allroots/allroots.hpp"
#include "allroots/allroots_internal.hpp"
#include "real/realbits.hpp"
#include "support/build.hpp"
#include "support/real_literal.hpp"
#include "support/test_name.hpp"

namespace {

// Element i is the coefficient of z^i, as in Polynomial.
using Coefs = std::vector<Complex>;

// The checks' own arithmetic: wide enough that its roundings (2^-256 of the
// values) are nothing beside radii of 2^-64 of them.
constexpr mpfr_prec_t check_bits = 256;

// A complex value in MPFR, exact for every Real.
struct Mp {
    mpfr_t re, im;
    Mp()
    {
        mpfr_init2(re, check_bits);
        mpfr_init2(im, check_bits);
        // mpfr_init2 leaves a NaN, so the zeros are set explicitly; from_roots and mp_eval rely on
        // a new Mp being 0.
        mpfr_set_zero(re, 1);
        mpfr_set_zero(im, 1);
    }
    // Delegating to Mp() initializes the parts before mpfr_set writes to them. A memberwise copy
    // would share the limb storage, and both destructors would then clear it.
    Mp(const Mp& o) : Mp()
    {
        mpfr_set(re, o.re, MPFR_RNDN);
        mpfr_set(im, o.im, MPFR_RNDN);
    }
    Mp& operator=(const Mp& o)
    {
        // Both sides have check_bits of precision, so the assignment rounds nothing and reuses the
        // storage already there.
        mpfr_set(re, o.re, MPFR_RNDN);
        mpfr_set(im, o.im, MPFR_RNDN);
        return *this;
    }
    ~Mp()
    {
        mpfr_clear(re);
        mpfr_clear(im);
    }
};

// x = r exactly, from r's bits.
void set_real(mpfr_t x, Real r)
{
    RealBits b = real_bits_of(r);
    int biased = b.sign_exponent & real_exponent_bits;
    // x needs at least 64 bits of precision to take the significand unrounded.
    mpfr_set_uj(x, b.significand, MPFR_RNDN);
    // The value is significand * 2^(exponent - bias - 63): for 1 that is 2^63 * 2^-63. A biased
    // exponent of 0 marks a subnormal, which has the scale of exponent 1, so 2^-16445 (significand
    // 1) comes out as 2^(1 - 16383 - 63).
    mpfr_mul_2si(x, x, (biased == 0 ? 1 : biased) - real_bias - 63, MPFR_RNDN);
    if (b.sign_exponent & real_sign_bit)
        mpfr_neg(x, x, MPFR_RNDN);
}

// x rounded to the nearest Real (ties to even); x within the normal range.
Real real_of_mp(const mpfr_t x)
{
    // A zero has no exponent to read, so it leaves here; its sign is dropped.
    if (mpfr_zero_p(x))
        return real_zero;
    mpfr_t y;
    mpfr_init2(y, 64);
    // This is the one rounding: the steps after it are exact. The exponent is read afterwards
    // because a carry can raise it, as when 2 - 2^-100 becomes 2.
    mpfr_set(y, x, MPFR_RNDN);
    long e = mpfr_get_exp(y); // y = 0.1... * 2^e
    bool negative = mpfr_sgn(y) < 0;
    mpfr_abs(y, y, MPFR_RNDN);
    // Moves y from [2^(e-1), 2^e) to an integer in [2^63, 2^64), a significand with its top bit
    // set. For x = 1, e is 1, the integer is 2^63 and the biased exponent below is 1 - 1 +
    // real_bias.
    mpfr_mul_2si(y, y, 64 - e, MPFR_RNDN);
    uintmax_t sig = mpfr_get_uj(y, MPFR_RNDN);
    mpfr_clear(y);
    auto se = static_cast<uint16_t>((negative ? real_sign_bit : 0) | (e - 1 + real_bias));
    return real_bits(sig, se);
}

// x as a double, held within +-2^996 so that nothing overflows.
double clamped(const mpfr_t x)
{
    mpfr_t y;
    mpfr_init2(y, 64);
    mpfr_set(y, x, MPFR_RNDN);
    // An MPFR exponent above 996 means a magnitude of 2^996 or more, which is replaced by 2^996
    // with the same sign. The zero test comes first because a zero has no exponent.
    if (!mpfr_zero_p(y) && mpfr_get_exp(y) > 996)
        mpfr_set_si_2exp(y, mpfr_sgn(y), 996, MPFR_RNDN);
    double d = mpfr_get_d(y, MPFR_RNDN);
    mpfr_clear(y);
    return d;
}

Mp mp_of(Complex z)
{
    Mp m;
    set_real(m.re, z.re);
    set_real(m.im, z.im);
    return m;
}

Mp mp_polar(const mpfr_t modulus, const mpfr_t angle)
{
    Mp m;
    // mpfr_sin_cos writes the sine to its first argument and the cosine to its second, hence im
    // before re.
    mpfr_sin_cos(m.im, m.re, angle, MPFR_RNDN);
    mpfr_mul(m.re, m.re, modulus, MPFR_RNDN);
    mpfr_mul(m.im, m.im, modulus, MPFR_RNDN);
    return m;
}

// |a - b|^2.
void distance_squared(mpfr_t out, const Mp& a, const Mp& b)
{
    mpfr_t t;
    mpfr_init2(t, check_bits);
    // out serves as scratch space before it holds the result, so it must not be a part of a or b.
    mpfr_sub(out, a.re, b.re, MPFR_RNDN);
    mpfr_sqr(out, out, MPFR_RNDN);
    mpfr_sub(t, a.im, b.im, MPFR_RNDN);
    mpfr_sqr(t, t, MPFR_RNDN);
    mpfr_add(out, out, t, MPFR_RNDN);
    mpfr_clear(t);
}

bool in_disk(const Mp& root, const RootDisk& d)
{
    mpfr_t dist, r;
    mpfr_init2(dist, check_bits);
    mpfr_init2(r, check_bits);
    // Comparing squares spares a square root. The disk is closed: a root on its edge is inside,
    // and a disk of radius 0 holds nothing but its own center.
    distance_squared(dist, root, mp_of(d.center));
    set_real(r, d.radius);
    mpfr_sqr(r, r, MPFR_RNDN);
    bool in = mpfr_lessequal_p(dist, r);
    mpfr_clear(dist);
    mpfr_clear(r);
    return in;
}

// The solver's answer, released at the end of the scope.
struct Solved {
    // Starts as an empty list, so that the destructor has a defined value to hand to allroots_free
    // whatever the solver does.
    RootList list = {0, nullptr};
    bool ok = false;
    // A copy would hold the same disks pointer, and the two destructors would release it twice.
    Solved(const Solved&) = delete;
    explicit Solved(Coefs c)
    {
        // The degree is one less than the number of coefficients, so c must not be empty, and
        // 32768 coefficients are the most whose degree fits int16_t.
        ok = allroots_solve({static_cast<int16_t>(c.size() - 1), c.data()}, list);
    }
    ~Solved()
    {
        allroots_free(list);
    }
    int32_t total() const
    {
        // Roots are counted with their multiplicity: disks of 3 and 1 make 4.
        int32_t n = 0;
        for (int32_t i = 0; i < list.count; i++)
            n += list.disks[i].mult;
        return n;
    }
};

std::string disk_text(const RootDisk& d)
{
    Mp c = mp_of(d.center);
    mpfr_t r;
    mpfr_init2(r, 64);
    set_real(r, d.radius);
    char buf[300];
    mpfr_snprintf(buf, sizeof buf, "{%.21Rg %+.21Rg i, r %.3Rg, mult %d}", c.re, c.im, r, d.mult);
    mpfr_clear(r);
    return buf;
}

// Every disk holds as many of the roots (listed once for each of their
// order) as its multiplicity says, and the multiplicities add up to their
// number. Past a few hundred roots, only disks whose centers are near in
// the real part are compared with a root, so that degrees in the tens of
// thousands stay quick.
void expect_disks_hold(const RootList& list, const std::vector<Mp>& roots)
{
    int32_t total = 0;
    for (int32_t i = 0; i < list.count; i++)
        total += list.disks[i].mult;
    // A wrong total ends the check here, before the more costly matching of roots to disks.
    ASSERT_EQ(total, static_cast<int32_t>(roots.size()));
    bool windowed = roots.size() > 400;
    std::vector<std::pair<double, int32_t>> by_re;
    double widest = 0;
    for (int32_t i = 0; i < list.count; i++) {
        Mp c = mp_of(list.disks[i].center);
        mpfr_t r;
        mpfr_init2(r, 64);
        set_real(r, list.disks[i].radius);
        by_re.push_back({clamped(c.re), i});
        // A disk that holds a root has its center within its own radius of the root in the real
        // part, hence within the widest radius. The window below takes twice that, with a margin
        // for the conversions to double.
        widest = std::max(widest, clamped(r));
        mpfr_clear(r);
    }
    std::sort(by_re.begin(), by_re.end());
    // Indexed by the disk's place in list, not by its place in by_re, which is sorted.
    std::vector<int32_t> held(static_cast<size_t>(list.count), 0);
    for (const Mp& root : roots) {
        double re = clamped(root.re);
        // The roundings to double are far below the slack.
        double slack = windowed ? widest * 2 + 1e-300 + std::abs(re) * 1e-14 : 1e300;
        // INT32_MIN sorts before any disk index, so a disk whose center lies exactly at re - slack
        // is not skipped.
        auto first =
            std::lower_bound(by_re.begin(), by_re.end(), std::make_pair(re - slack, INT32_MIN));
        bool found = false;
        // The search goes on after a hit. A root in two overlapping disks counts for both, so that
        // one of them holds more than its multiplicity and fails below.
        for (auto it = first; it != by_re.end() && it->first <= re + slack; ++it) {
            if (in_disk(root, list.disks[it->second])) {
                held[static_cast<size_t>(it->second)]++;
                found = true;
            }
        }
        EXPECT_TRUE(found) << "a root at " << re << " " << clamped(root.im) << " lies in no disk";
    }
    for (int32_t i = 0; i < list.count; i++)
        EXPECT_EQ(held[static_cast<size_t>(i)], list.disks[i].mult) << disk_text(list.disks[i]);
}

// p(z) and p'(z) at z in MPFR, on the coefficients exactly as given.
void mp_eval(const Coefs& c, const Mp& z, Mp& p, Mp& dp)
{
    mpfr_t t, u;
    mpfr_init2(t, check_bits);
    mpfr_init2(u, check_bits);
    // Horner's scheme from the leading coefficient down. For z^2 - 1 at z = 2, p goes 1, 2, 3 and
    // dp goes 0, 1, 4, which are p(2) = 3 and p'(2) = 4. p and dp must be objects apart from z,
    // which is read throughout.
    p = mp_of(c.back());
    dp = Mp();
    // The decrement inside the test lets the unsigned k reach 0 and stop: three coefficients give
    // k = 1, 0, and a constant skips the loop.
    for (size_t k = c.size() - 1; k-- > 0;) {
        // dp = z dp + p; p = z p + c[k].
        for (Mp* v : {&dp, &p}) {
            // The product with z is finished in t and u before either part of v is overwritten,
            // since both parts of v enter both sums.
            mpfr_mul(t, v->re, z.re, MPFR_RNDN);
            mpfr_mul(u, v->im, z.im, MPFR_RNDN);
            mpfr_sub(t, t, u, MPFR_RNDN);
            mpfr_mul(u, v->re, z.im, MPFR_RNDN);
            mpfr_fma(u, v->im, z.re, u, MPFR_RNDN);
            if (v == &dp) {
                mpfr_add(v->re, t, p.re, MPFR_RNDN);
                mpfr_add(v->im, u, p.im, MPFR_RNDN);
            } else {
                Mp ck = mp_of(c[k]);
                mpfr_add(v->re, t, ck.re, MPFR_RNDN);
                mpfr_add(v->im, u, ck.im, MPFR_RNDN);
            }
        }
    }
    mpfr_clear(t);
    mpfr_clear(u);
}

// Newton's method in MPFR from z: the root it converges to, or false.
bool mp_newton(const Coefs& c, Complex start, Mp& z)
{
    z = mp_of(start);
    Mp p, dp;
    mpfr_t den, t, step, size;
    for (mpfr_t* v : {&den, &t, &step, &size})
        mpfr_init2(*v, check_bits);
    bool converged = false;
    // The limit ends a run that cycles or wanders; it then reports false, and z holds the last
    // iterate.
    for (int pass = 0; pass < 200 && !converged; pass++) {
        mp_eval(c, z, p, dp);
        // z -= p / dp
        mpfr_sqr(den, dp.re, MPFR_RNDN);
        mpfr_fma(den, dp.im, dp.im, den, MPFR_RNDN);
        // At a zero of p' there is no Newton step, and the division below would give no number.
        if (mpfr_zero_p(den))
            break;
        Mp q;
        // q = p / dp is computed as p * conj(dp) / |dp|^2, with den as the real divisor.
        mpfr_mul(q.re, p.re, dp.re, MPFR_RNDN);
        mpfr_fma(q.re, p.im, dp.im, q.re, MPFR_RNDN);
        mpfr_mul(q.im, p.im, dp.re, MPFR_RNDN);
        mpfr_mul(t, p.re, dp.im, MPFR_RNDN);
        mpfr_sub(q.im, q.im, t, MPFR_RNDN);
        mpfr_div(q.re, q.re, den, MPFR_RNDN);
        mpfr_div(q.im, q.im, den, MPFR_RNDN);
        mpfr_sub(z.re, z.re, q.re, MPFR_RNDN);
        mpfr_sub(z.im, z.im, q.im, MPFR_RNDN);
        // Converged once the step is below 2^-200 of |z|.
        mpfr_hypot(step, q.re, q.im, MPFR_RNDN);
        mpfr_hypot(size, z.re, z.im, MPFR_RNDN);
        // The bound is relative, so roots near 1e-300 are found to as many digits as those near
        // 1e300. It leaves 56 of the 256 bits for rounding errors and is still far finer than the
        // disks' radii.
        mpfr_mul_2si(size, size, -200, MPFR_RNDN);
        converged = mpfr_lessequal_p(step, size) || mpfr_zero_p(step);
    }
    for (mpfr_t* v : {&den, &t, &step, &size})
        mpfr_clear(*v);
    return converged;
}

// Where no root is known in closed form: from each disk of one root
// Newton's method in MPFR converges to a root within it, and these roots
// are distinct; the multiplicities add up to the degree.
void expect_newton_roots(const RootList& list, const Coefs& c, int32_t degree)
{
    int32_t total = 0;
    std::vector<Mp> found;
    for (int32_t i = 0; i < list.count; i++) {
        const RootDisk& d = list.disks[i];
        total += d.mult;
        // These disks enter the total alone. One with several roots gives Newton no single root to
        // find, and a radius of 0 would demand that it hit the center exactly.
        if (d.mult != 1 || d.radius == real_zero)
            continue;
        Mp root;
        ASSERT_TRUE(mp_newton(c, d.center, root)) << disk_text(d);
        EXPECT_TRUE(in_disk(root, d))
            << disk_text(d) << " root " << clamped(root.re) << " " << clamped(root.im);
        found.push_back(root);
    }
    EXPECT_EQ(total, degree);
    mpfr_t dist, size;
    mpfr_init2(dist, check_bits);
    mpfr_init2(size, check_bits);
    for (size_t a = 0; a < found.size(); a++) {
        for (size_t b = a + 1; b < found.size(); b++) {
            distance_squared(dist, found[a], found[b]);
            mpfr_hypot(size, found[a].re, found[a].im, MPFR_RNDN);
            mpfr_sqr(size, size, MPFR_RNDN);
            // These are squares, so 2^-300 stands for a distance of 2^-150 of the root's size. Two
            // runs that reach one root agree to about 2^-200 and fall below it, while separate
            // roots stay well above.
            mpfr_mul_2si(size, size, -300, MPFR_RNDN);
            EXPECT_TRUE(mpfr_greater_p(dist, size))
                << "disks " << a << " and " << b << " hold one root";
        }
    }
    mpfr_clear(dist);
    mpfr_clear(size);
}

// The coefficients of prod (z - roots[k]), computed in MPFR and rounded
// once to Real; exact tells whether the rounding changed none.
Coefs from_roots(const std::vector<Complex>& roots, bool* exact = nullptr)
{
    std::vector<Mp> c(1);
    // The product starts as the constant polynomial 1, which stays the leading coefficient
    // throughout.
    mpfr_set_ui(c[0].re, 1, MPFR_RNDN);
    mpfr_t t, u;
    // A product of two 256-bit values takes up to 512 bits, so t and u receive the products
    // unrounded.
    mpfr_init2(t, 4 * check_bits);
    mpfr_init2(u, 4 * check_bits);
    for (Complex r : roots) {
        Mp mr = mp_of(r);
        // A zero put in front moves the coefficients up one place, which multiplies the polynomial
        // by z; the loop then subtracts r times the old one.
        c.insert(c.begin(), Mp());
        // c_k = c_(k-1)' - r c_k'  (the primes: before the step)
        for (size_t k = 0; k + 1 < c.size(); k++) {
            mpfr_mul(t, c[k + 1].re, mr.re, MPFR_RNDN);
            mpfr_mul(u, c[k + 1].im, mr.im, MPFR_RNDN);
            mpfr_sub(t, t, u, MPFR_RNDN);
            mpfr_sub(c[k].re, c[k].re, t, MPFR_RNDN);
            mpfr_mul(t, c[k + 1].re, mr.im, MPFR_RNDN);
            mpfr_mul(u, c[k + 1].im, mr.re, MPFR_RNDN);
            mpfr_add(t, t, u, MPFR_RNDN);
            mpfr_sub(c[k].im, c[k].im, t, MPFR_RNDN);
        }
    }
    mpfr_clear(t);
    mpfr_clear(u);
    Coefs out;
    if (exact != nullptr)
        *exact = true;
    for (const Mp& m : c) {
        out.push_back({real_of_mp(m.re), real_of_mp(m.im)});
        // Reading the Real back and comparing it with the MPFR value shows whether real_of_mp had
        // to round.
        Mp back = mp_of(out.back());
        if (exact != nullptr && (!mpfr_equal_p(back.re, m.re) || !mpfr_equal_p(back.im, m.im)))
            *exact = false;
    }
    return out;
}

// GoogleTest takes letters, digits and underscores in a parameter's name, so titles such as "z^5 -
// 1" go through test_name_of. The results must differ within a suite.
template <class Case>
std::string row_name(const testing::TestParamInfo<Case>& row)
{
    return test_name_of(row.param.name);
}

Coefs scaled(Coefs c, int k)
{
    // A power of two changes the exponent alone and leaves the roots where they are, as long as no
    // part overflows or loses bits among the subnormals.
    for (Complex& a : c)
        a = {a.re * pow2(k), a.im * pow2(k)};
    return c;
}

// z^n - a (all roots |a|^(1/n) times the n-th roots of the sign), a > 0
// or a < 0 given as 2^log2_a or 3.
struct Binomial {
    // Also the common form for the other known cases, which are not binomials: coefficients with
    // their roots, a root of order m listed m times.
    Coefs c;
    std::vector<Mp> roots;
};

// z^n + s 2^e, s = +-1 or +-3: roots (3^or1 2^e)^(1/n) e^(i pi (2k + [s > 0]) / n).
Binomial binomial(int n, int s, int e)
{
    Binomial b;
    b.c.assign(static_cast<size_t>(n) + 1, {real_zero, real_zero});
    b.c[static_cast<size_t>(n)] = {real_one, real_zero};
    b.c[0] = {real_from_int(s) * pow2(e), real_zero};
    mpfr_t modulus, angle, pi;
    mpfr_init2(modulus, check_bits);
    mpfr_init2(angle, check_bits);
    mpfr_init2(pi, check_bits);
    mpfr_const_pi(pi, MPFR_RNDN);
    mpfr_set_si(modulus, s < 0 ? -s : s, MPFR_RNDN);
    mpfr_mul_2si(modulus, modulus, e, MPFR_RNDN);
    // The roots share one modulus, the n-th root of |s| 2^e: 2^-32 for z^500 - 2^-16000 and 2^16
    // for z^1000 + 2^16000.
    mpfr_rootn_ui(modulus, modulus, static_cast<unsigned long>(n), MPFR_RNDN);
    for (int k = 0; k < n; k++) {
        // The roots solve z^n = -s 2^e. For s < 0 the right side is positive and the angles are 2k
        // pi / n; for s > 0 they lie half a step on. z^2 + 3 gives pi/2 and 3 pi/2, which is +-i
        // sqrt(3).
        mpfr_mul_si(angle, pi, 2 * k + (s > 0 ? 1 : 0), MPFR_RNDN);
        mpfr_div_si(angle, angle, n, MPFR_RNDN);
        b.roots.push_back(mp_polar(modulus, angle));
    }
    mpfr_clear(modulus);
    mpfr_clear(angle);
    mpfr_clear(pi);
    return b;
}

std::vector<Mp> mp_list(const std::vector<Complex>& roots)
{
    std::vector<Mp> out;
    for (Complex r : roots)
        out.push_back(mp_of(r));
    return out;
}

std::vector<Complex> integers(int from, int to)
{
    std::vector<Complex> r;
    for (int k = from; k <= to; k++)
        r.push_back({real_from_int(k), real_zero});
    return r;
}

std::vector<Complex> repeated(Complex a, int m)
{
    return std::vector<Complex>(static_cast<size_t>(m), a);
}

struct KnownCase {
    std::string name;
    // Called inside the test, so listing the cases computes no polynomial, and a failed
    // expectation in of_roots is reported under its own case.
    std::function<Binomial()> make; // the coefficients and the exact roots
    bool largest = false;           // degree 32767: the x87's own build alone
};

Binomial of_roots(const std::vector<Complex>& roots)
{
    bool exact = false;
    Binomial b = {from_roots(roots, &exact), mp_list(roots)};
    // If a coefficient had been rounded, the listed roots would belong to a slightly different
    // polynomial, and a correct disk could miss them.
    EXPECT_TRUE(exact) << "the case's coefficients are not exact";
    return b;
}

// Wide enough for exact coefficients: the triple 1 - h, 1, 1 + h gives 3 - h^2 = 3 - 2^-54, which
// takes 56 of the 64 bits of a significand.
const Real h = pow2(-27); // 7.45e-9

std::vector<KnownCase> known_cases()
{
    std::vector<KnownCase> cases = {
        {"Wilkinson degree 20", [] { return of_roots(integers(1, 20)); }},
        {"pair 2^-27 apart among others",
         [] {
             return of_roots(
                 {{real_one, real_zero}, {real_one + h, real_zero}, {-2_r, 0_r}, {0_r, 3_r}});
         }},
        {"triple 2^-27 wide",
         [] {
             return of_roots(
                 {{real_one - h, real_zero}, {real_one, real_zero}, {real_one + h, real_zero}});
         }},
        {"complex roots",
         [] {
             return of_roots(
                 {{1_r, 2_r}, {-3_r, 0.5_r}, {0_r, 0.25_r}, {-1_r, -1_r}, {2_r, 0_r}, {1_r, 2_r}});
         }},
        {"zero roots",
         [] {
             return of_roots(
                 {{0_r, 0_r}, {0_r, 0_r}, {0_r, 0_r}, {1_r, 0_r}, {-1_r, 0_r}, {0_r, 2_r}});
         }},
        {"large coefficients near 2^16000",
         [] {
             Binomial b = of_roots(integers(1, 2));
             // Scaled after of_roots has checked exactness. The roots stay 1 and 2 while the
             // coefficients become 2, -3 and 1 times 2^16000.
             b.c = scaled(b.c, 16000);
             return b;
         }},
        {"small coefficients near 2^-16000",
         [] {
             Binomial b = of_roots(integers(1, 3));
             b.c = scaled(b.c, -16000);
             return b;
         }},
        {"a root below the range: 2^16383 z - 2^-16445",
         [] {
             Binomial b;
             b.c = {{-pow2(-16445), 0_r}, {pow2(16383), 0_r}};
             Mp r;
             // The root is 2^-32828, which MPFR holds but a Real cannot, so the disk has to reach
             // it from a center that is not the root itself.
             mpfr_set_ui_2exp(r.re, 1, -16445 - 16383, MPFR_RNDN);
             b.roots.push_back(r);
             return b;
         }},
        {"z^500 - 2^-16000", [] { return binomial(500, -1, -16000); }},
        {"z^1000 + 2^16000", [] { return binomial(1000, 1, 16000); }},
    };
    for (int m : {2, 3, 4, 7, 12, 20})
        cases.push_back({"(z - 1)^" + std::to_string(m), [m] {
                             return of_roots(repeated({1_r, 0_r}, m));
                         }});
    for (int n : {1, 2, 3, 5, 16, 100, 1000})
        cases.push_back({"z^" + std::to_string(n) + " - 1", [n] { return binomial(n, -1, 0); }});
    for (int n : {2, 7, 64, 300})
        cases.push_back({"z^" + std::to_string(n) + " + 3", [n] { return binomial(n, 3, 0); }});
    cases.push_back({"z^32767 - 1", [] { return binomial(32767, -1, 0); }, true});
    cases.push_back({"z^32767 + 3", [] { return binomial(32767, 3, 0); }, true});
    return cases;
}

class KnownRoots : public testing::TestWithParam<KnownCase> {};

TEST_P(KnownRoots, EachDiskHoldsAsManyExactRootsAsItsMultiplicity)
{
    // Decided before make is called, because building the 32767 roots in MPFR is itself part of
    // the cost.
    if (GetParam().largest && (!hardware_real || address_sanitized))
        GTEST_SKIP() << "degree 32767 takes half a minute with the x87's own arithmetic, many "
                        "times that with "
                        "the software type or the sanitizers; the table of bits holds those builds "
                        "to the same "
                        "disks";
    Binomial b = GetParam().make();
    Solved s(b.c);
    ASSERT_TRUE(s.ok);
    expect_disks_hold(s.list, b.roots);
}

INSTANTIATE_TEST_SUITE_P(Table, KnownRoots, testing::ValuesIn(known_cases()), row_name<KnownCase>);

// Dyadic complex Gaussian-like coefficients: integers below 2^20 in
// magnitude over 2^20, from a fixed seed.
Coefs random_coefs(int degree, unsigned seed)
{
    std::mt19937 g(seed);
    std::uniform_int_distribution<int> d(-(1 << 20), 1 << 20);
    Coefs c;
    // Braces evaluate from left to right, so the real part is drawn before the imaginary one. The
    // parts are multiples of 2^-20 in [-1, 1], exact as Reals; the scaling test depends on those
    // few bits.
    for (int k = 0; k <= degree; k++)
        c.push_back({real_from_int(d(g)) * pow2(-20), real_from_int(d(g)) * pow2(-20)});
    return c;
}

struct NewtonCase {
    std::string name;
    std::function<Coefs()> make;
};

std::vector<NewtonCase> newton_cases()
{
    return {
        {"Wilkinson perturbed by 2^-23 on z^19",
         [] {
             Coefs c = from_roots(integers(1, 20));
             // The coefficient of z^19 goes from -210 to -210 - 2^-23, which is exact in a Real.
             // The small change moves several roots far from the integers, so the list 1 to 20 no
             // longer serves as an answer.
             c[19].re = c[19].re - pow2(-23);
             return c;
         }},
        {"roots 1e-300 to 1e300",
         [] {
             std::vector<Complex> r;
             for (int k = 0; k <= 24; k++) {
                 mpfr_t x;
                 mpfr_init2(x, check_bits);
                 // The exponents run from -300 to 300 in steps of 25, which makes 25 roots. The
                 // largest coefficient is about 10^1950, the product of the roots above 1: beyond
                 // a double but within a Real.
                 mpfr_set_si(x, -300 + 25 * k, MPFR_RNDN);
                 mpfr_exp10(x, x, MPFR_RNDN);
                 r.push_back({real_of_mp(x), real_zero});
                 mpfr_clear(x);
             }
             return from_roots(r);
         }},
        {"x^3 - 2x - 5 times 1e-7",
         [] {
             return Coefs{{-5e-7_r, 0_r}, {-2e-7_r, 0_r}, {0_r, 0_r}, {1e-7_r, 0_r}};
         }},
        {"1e20 z - 1",
         [] {
             return Coefs{{-1_r, 0_r}, {1e20_r, 0_r}};
         }},
        {"roots 2^16000 and 2^-16000",
         [] {
             // The sum of the roots rounds to 2^16000, so the polynomial solved is z^2 - 2^16000 z
             // + 1. Newton runs on these rounded coefficients, not on the two numbers given here.
             return from_roots({{pow2(16000), 0_r}, {pow2(-16000), 0_r}});
         }},
        {"random degree 5", [] { return random_coefs(5, 1); }},
        {"random degree 30", [] { return random_coefs(30, 2); }},
        {"random degree 100", [] { return random_coefs(100, 3); }},
    };
}

class NewtonRoots : public testing::TestWithParam<NewtonCase> {};

TEST_P(NewtonRoots, NewtonInEachDiskFindsARootOfItsOwn)
{
    Coefs c = GetParam().make();
    Solved s(c);
    ASSERT_TRUE(s.ok);
    expect_newton_roots(s.list, c, static_cast<int32_t>(c.size()) - 1);
}

INSTANTIATE_TEST_SUITE_P(Table, NewtonRoots, testing::ValuesIn(newton_cases()),
                         row_name<NewtonCase>);

bool same_bits(Real a, Real b)
{
    // Comparing the fields tells +0 from -0, which == would take as equal.
    RealBits x = real_bits_of(a);
    RealBits y = real_bits_of(b);
    return x.significand == y.significand && x.sign_exponent == y.sign_exponent;
}

bool same_disk(const RootDisk& a, const RootDisk& b)
{
    return same_bits(a.center.re, b.center.re) && same_bits(a.center.im, b.center.im) &&
           same_bits(a.radius, b.radius) && a.mult == b.mult;
}

TEST(AllRootsScaling, APowerOfTwoOnEveryCoefficientChangesNoBit)
{
    Coefs c = random_coefs(200, 4);
    Solved plain(c);
    // The scaling has to be exact for the disks to agree. Under the last factor the smallest
    // nonzero part, 2^-20, becomes 2^-16444, still a multiple of the smallest subnormal, 2^-16445.
    for (int k : {16150, -16150, -16424}) {
        Solved s(scaled(c, k));
        // The counts must agree first, since the loop uses one index for both lists.
        ASSERT_EQ(s.list.count, plain.list.count) << k;
        for (int32_t i = 0; i < s.list.count; i++)
            EXPECT_TRUE(same_disk(s.list.disks[i], plain.list.disks[i])) << k << " disk " << i;
    }
}

struct ExactCase {
    std::string name;
    Coefs c;
    // The expected return of allroots_solve: false where no coefficient is nonzero, as any number
    // is then a root; true with no disks for a nonzero constant.
    bool ok;
    std::vector<RootDisk> disks;
};

std::vector<ExactCase> exact_cases()
{
    // Zeros at the high end lower the degree and zeros at the low end are roots at 0: {0, 0, 5i,
    // 0} is 5i z^2, one disk of radius 0 and multiplicity 2.
    return {
        {"no nonzero coefficient", {{0_r, 0_r}, {0_r, 0_r}, {0_r, 0_r}}, false, {}},
        {"the zero constant", {{0_r, 0_r}}, false, {}},
        {"a nonzero constant has no root", {{5_r, -1_r}}, true, {}},
        {"a nonzero constant led by zeros", {{5_r, 0_r}, {0_r, 0_r}, {0_r, 0_r}}, true, {}},
        {"5 z^3 is one disk of the zero roots",
         {{0_r, 0_r}, {0_r, 0_r}, {0_r, 0_r}, {5_r, 0_r}},
         true,
         {{{0_r, 0_r}, 0_r, 3}}},
        {"zero roots of a zero-led polynomial",
         {{0_r, 0_r}, {0_r, 0_r}, {0_r, 5_r}, {0_r, 0_r}},
         true,
         {{{0_r, 0_r}, 0_r, 2}}},
    };
}

class ExactAnswer : public testing::TestWithParam<ExactCase> {};

TEST_P(ExactAnswer, IsTheDisksListed)
{
    const ExactCase& e = GetParam();
    Solved s(e.c);
    EXPECT_EQ(s.ok, e.ok);
    // Checked after a refusal too: the list must then be empty.
    ASSERT_EQ(s.list.count, static_cast<int32_t>(e.disks.size()));
    for (size_t i = 0; i < e.disks.size(); i++)
        EXPECT_TRUE(same_disk(s.list.disks[i], e.disks[i])) << disk_text(s.list.disks[i]);
}

INSTANTIATE_TEST_SUITE_P(Table, ExactAnswer, testing::ValuesIn(exact_cases()), row_name<ExactCase>);

// Inputs at the ends of the range: no trap, every root accounted for, each
// disk a number or the unbounded one.
struct HostileCase {
    std::string name;
    std::function<Coefs()> make;
    int32_t degree;
    // A negative number leaves the count unchecked.
    int32_t unbounded; // roots reported in {0, infinity, k}
};

std::vector<HostileCase> hostile_cases()
{
    return {
        {"a root beyond the range: 2^-16445 z - 2^16383",
         [] {
             // The root is 2^16383 / 2^-16445 = 2^32828, above the largest Real, so no finite
             // center comes near it and the one root is expected as unbounded.
             return Coefs{{-pow2(16383), 0_r}, {pow2(-16445), 0_r}};
         },
         1, 1},
        {"alternating 2^16000 and 2^-16000, degree 300",
         [] {
             Coefs c;
             for (int k = 0; k <= 300; k++)
                 c.push_back({pow2(k % 2 == 0 ? 16000 : -16000), pow2(k % 3 == 0 ? -16000 : 0)});
             return c;
         },
         300, 0},
        {"subnormal coefficients, degree 400", [] { return scaled(random_coefs(400, 5), -16440); },
         400, 0},
        {"coefficients near the largest, degree 400",
         [] { return scaled(random_coefs(400, 6), 16382); }, 400, 0},
        {"the largest and the smallest, degree 2",
         [] {
             // The middle term dominates, so the roots are near -2^-32828 and -2^32828, one below
             // the range and one beyond it. The row asks for both to be counted but not for how
             // many are unbounded.
             return Coefs{{pow2(-16445), 0_r}, {pow2(16383), 0_r}, {pow2(-16445), 0_r}};
         },
         2, -1},
    };
}

class HostileInput : public testing::TestWithParam<HostileCase> {};

TEST_P(HostileInput, EndsWithEveryRootAccountedFor)
{
    const HostileCase& e = GetParam();
    Solved s(e.make());
    ASSERT_TRUE(s.ok);
    EXPECT_EQ(s.total(), e.degree);
    int32_t unbounded = 0;
    for (int32_t i = 0; i < s.list.count; i++) {
        const RootDisk& d = s.list.disks[i];
        EXPECT_GE(d.mult, 1);
        // A NaN fails this comparison as well as a negative radius does.
        EXPECT_TRUE(d.radius >= real_zero) << disk_text(d);
        // Written as a negation so that whatever is not below 2^16383, infinity included, counts
        // as unbounded.
        if (!(d.radius < pow2(16383)))
            unbounded += d.mult;
    }
    if (e.unbounded >= 0) {
        EXPECT_EQ(unbounded, e.unbounded);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, HostileInput, testing::ValuesIn(hostile_cases()),
                         row_name<HostileCase>);

// Random polynomials against roots that mpmath's polyroots found to 50
// digits (tools/allroots_reference.py made the file): each disk holds as
// many of them as its multiplicity, one to one.
struct Reference {
    Coefs c;
    std::vector<Mp> roots;
};

std::vector<Reference> references()
{
    std::ifstream in(std::string(RAIZ_SOURCE_DIR) + "/tests/allroots_reference.txt");
    std::vector<Reference> out;
    std::string line;
    // A "degree" line opens a polynomial, and the "c" and "r" lines after it add to the last one
    // opened, so one must come before them. The coefficients are stored in file order, which has
    // to run from the constant up. Other lines are passed over.
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string kind;
        words >> kind;
        if (kind == "degree") {
            out.push_back({});
        } else if (kind == "c") {
            long re = 0;
            long im = 0;
            words >> re >> im;
            // The file gives integers over 2^20, so the coefficients are exact as Reals.
            out.back().c.push_back({real_from_int(re) * pow2(-20), real_from_int(im) * pow2(-20)});
        } else if (kind == "r") {
            std::string re, im;
            words >> re >> im;
            Mp r;
            // The decimal text is read straight into 256 bits; passing through a double would keep
            // about 16 of the 50 digits, too few to test the disks.
            mpfr_set_str(r.re, re.c_str(), 10, MPFR_RNDN);
            mpfr_set_str(r.im, im.c_str(), 10, MPFR_RNDN);
            out.back().roots.push_back(r);
        }
    }
    return out;
}

TEST(AllRootsReference, EachDiskHoldsItsFiftyDigitRoots)
{
    std::vector<Reference> refs = references();
    // A file that cannot be opened gives an empty list, which fails here instead of passing with
    // nothing checked.
    ASSERT_EQ(refs.size(), 6u);
    for (const Reference& r : refs) {
        ASSERT_EQ(r.roots.size() + 1, r.c.size());
        Solved s(r.c);
        ASSERT_TRUE(s.ok);
        expect_disks_hold(s.list, r.roots);
    }
}

} // namespace
