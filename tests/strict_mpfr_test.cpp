// The strict reader's values against MPFR, bit for bit: random decimals
// with exponents over the whole range (subnormals and both ends included),
// and fractions, whose quotient MPFR rounds once from the exact integers.

#include <gtest/gtest.h>
#include <mpfr.h>

#include <cstdint>
#include <random>
#include <string>

#include "text/strict.hpp"
#include "support/same.hpp"

namespace {

// The format's exponents as MPFR writes them (m * 2^e, 1/2 <= m < 1).
constexpr mpfr_exp_t format_emax = 16384;
constexpr mpfr_exp_t format_emin = -16444;

// v, already in the format's precision and range, as Real's bits.
Real real_of(const mpfr_t v)
{
    std::uint16_t sign = mpfr_signbit(v) ? real_sign_bit : std::uint16_t{0};
    if (mpfr_zero_p(v))
        return real_bits(0, sign);
    if (mpfr_inf_p(v))
        return real_bits(real_integer_bit, sign | real_exponent_bits);
    long e = static_cast<long>(mpfr_get_exp(v)) - 1;
    long unit = e < 1 - real_bias ? 1 - real_bias - 63 : e - 63;
    mpfr_t m;
    mpfr_init2(m, 64);
    mpfr_abs(m, v, MPFR_RNDN);
    mpfr_mul_2si(m, m, -unit, MPFR_RNDN);
    std::uint64_t sig = mpfr_get_uj(m, MPFR_RNDN);
    mpfr_clear(m);
    int biased = (sig & real_integer_bit) != 0 ? static_cast<int>(unit + 63 + real_bias) : 0;
    return real_bits(sig, static_cast<std::uint16_t>(biased | sign));
}

// x, computed at a wider range with ternary t, rounded into the format's.
Real into_format(mpfr_t x, int t)
{
    mpfr_exp_t emin = mpfr_get_emin();
    mpfr_exp_t emax = mpfr_get_emax();
    mpfr_set_emin(format_emin);
    mpfr_set_emax(format_emax);
    t = mpfr_check_range(x, t, MPFR_RNDN);
    mpfr_subnormalize(x, t, MPFR_RNDN);
    Real r = real_of(x);
    mpfr_set_emin(emin);
    mpfr_set_emax(emax);
    return r;
}

Real mpfr_decimal(const std::string& text)
{
    mpfr_t x;
    mpfr_init2(x, 64);
    int t = mpfr_strtofr(x, text.c_str(), nullptr, 10, MPFR_RNDN);
    Real r = into_format(x, t);
    mpfr_clear(x);
    return r;
}

// An integer's digits exactly: four bits a digit is room enough.
void set_integer(mpfr_t x, const std::string& digits)
{
    mpfr_init2(x, static_cast<mpfr_prec_t>(4 * digits.size() + 64));
    mpfr_set_str(x, digits.c_str(), 10, MPFR_RNDN);
}

// a * 10^ea / (b * 10^eb), rounded once.
Real mpfr_ratio(const std::string& a, long ea, const std::string& b, long eb, bool negative)
{
    long e = ea - eb;
    mpfr_t n, d, q;
    set_integer(n, a + std::string(static_cast<size_t>(e > 0 ? e : 0), '0'));
    set_integer(d, b + std::string(static_cast<size_t>(e < 0 ? -e : 0), '0'));
    mpfr_init2(q, 64);
    int t = mpfr_div(q, n, d, MPFR_RNDN);
    if (negative) {
        mpfr_neg(q, q, MPFR_RNDN);
        t = -t;
    }
    Real r = into_format(q, t);
    mpfr_clear(n);
    mpfr_clear(d);
    mpfr_clear(q);
    return r;
}

std::string random_digits(std::mt19937_64& rng, int n)
{
    std::string s;
    for (int i = 0; i < n; i++)
        s += static_cast<char>('0' + rng() % 10);
    if (s[0] == '0')
        s[0] = '1';
    return s;
}

// An exponent that puts a value of its digits anywhere in the range, or
// near either end, now and then just past it.
long random_exponent(std::mt19937_64& rng, int digits)
{
    switch (rng() % 4) {
    case 0:
        return static_cast<long>(rng() % 60) - 30 - digits;
    case 1:
        return static_cast<long>(rng() % 9880) - 4950 - digits;
    case 2:
        return 4925 + static_cast<long>(rng() % 12) - digits;
    default:
        return -4960 + static_cast<long>(rng() % 30) - digits;
    }
}

struct Decimal {
    std::string digits;
    long exponent; // of the last digit
};

Decimal random_decimal(std::mt19937_64& rng)
{
    int n = 1 + static_cast<int>(rng() % (rng() % 4 == 0 ? 60 : 22));
    Decimal d = {random_digits(rng, n), 0};
    d.exponent = random_exponent(rng, n);
    return d;
}

// d in one of the ways it may be typed: digits and an exponent, with a
// point or a comma somewhere in the digits.
std::string typed(std::mt19937_64& rng, const Decimal& d)
{
    std::string digits = d.digits;
    long exponent = d.exponent;
    if (rng() % 2 == 0) {
        size_t at = rng() % (digits.size() + 1);
        exponent += static_cast<long>(digits.size() - at);
        digits.insert(at, rng() % 2 == 0 ? "." : ",");
    }
    std::string e = rng() % 2 == 0 ? "e" : "E";
    return digits + e + std::to_string(exponent);
}

std::string mpfr_text(const Decimal& d)
{
    return d.digits + "e" + std::to_string(d.exponent);
}

TEST(StrictValues, DecimalsAsMpfrRoundsThem)
{
    std::mt19937_64 rng(20270102);
    for (int i = 0; i < 20000; i++) {
        Decimal d = random_decimal(rng);
        bool negative = rng() % 2 == 0;
        std::string text = (negative ? "-" : "") + typed(rng, d);
        Real want = mpfr_decimal((negative ? "-" : "") + mpfr_text(d));
        StrictRead r = strict_line(text.data(), static_cast<int32_t>(text.size()));
        if ((real_bits_of(want).sign_exponent & real_exponent_bits) == real_exponent_bits) {
            EXPECT_EQ(r.status, StrictStatus::out_of_range) << text;
            continue;
        }
        ASSERT_EQ(r.status, StrictStatus::read) << text;
        ASSERT_TRUE(same(r.value.re, want)) << text;
    }
}

TEST(StrictValues, FractionsAsTheExactQuotientRounded)
{
    std::mt19937_64 rng(1103);
    for (int i = 0; i < 20000; i++) {
        Decimal a = random_decimal(rng);
        Decimal b = random_decimal(rng);
        // Mostly quotients within the range, some just past either end.
        if (rng() % 2 == 0)
            b.exponent = a.exponent + static_cast<long>(a.digits.size()) -
                         static_cast<long>(b.digits.size()) - random_exponent(rng, 0);
        bool negative = rng() % 2 == 0;
        std::string text = (negative ? "-" : "") + typed(rng, a) + "/" + typed(rng, b) + "i";
        Real want = mpfr_ratio(a.digits, a.exponent, b.digits, b.exponent, negative);
        StrictRead r = strict_line(text.data(), static_cast<int32_t>(text.size()));
        if ((real_bits_of(want).sign_exponent & real_exponent_bits) == real_exponent_bits) {
            EXPECT_EQ(r.status, StrictStatus::out_of_range) << text;
            continue;
        }
        ASSERT_EQ(r.status, StrictStatus::read) << text;
        ASSERT_TRUE(same(r.value.im, want)) << text;
        ASSERT_TRUE(same(r.value.re, real_zero)) << text;
    }
}

// Quotients halfway between two neighbours, and just off halfway: (2m+1)/2
// for a significand m of 64 bits, scaled by powers of ten on both sides.
TEST(StrictValues, FractionsHalfwayRoundToEven)
{
    std::mt19937_64 rng(64);
    for (int i = 0; i < 4000; i++) {
        std::uint64_t m = rng() | real_integer_bit;
        // 2m + 1 (or a neighbour), written out: it does not fit 64 bits.
        UInt128 twice = static_cast<UInt128>(m) * 2 + rng() % 3;
        std::string a;
        for (UInt128 v = twice; v != 0; v /= 10)
            a.insert(a.begin(), static_cast<char>('0' + static_cast<int>(v % 10)));
        long k = static_cast<long>(rng() % 40);
        std::string text = a + "e" + std::to_string(k) + "/2e" + std::to_string(k);
        Real want = mpfr_ratio(a, k, "2", k, false);
        StrictRead r = strict_line(text.data(), static_cast<int32_t>(text.size()));
        ASSERT_EQ(r.status, StrictStatus::read) << text;
        ASSERT_TRUE(same(r.value.re, want)) << text;
    }
}

} // namespace
