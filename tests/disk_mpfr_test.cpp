// A value rounded at a power of ten, against MPFR: random values over the
// whole range, each at places around its own leading digit.

#include <gtest/gtest.h>
#include <mpfr.h>

#include <cstdint>
#include <random>

#include "real/ratio.hpp"

namespace {

// Room enough that the quotient's rounding cannot cross a half: the exact
// distance from one is at least 2^-(3.33 * 4970 + 16445 + 64).
constexpr mpfr_prec_t wide = 40000;

void set_real(mpfr_t v, Real x)
{
    RealBits b = real_bits_of(x);
    int biased = b.sign_exponent & real_exponent_bits;
    mpfr_set_uj(v, b.significand, MPFR_RNDN);
    mpfr_mul_2si(v, v, (biased == 0 ? 1 : biased) - real_bias - 63, MPFR_RNDN);
}

// |x| / 10^q to the nearest integer, ties to even; false from 2^64 up.
bool reference(Real x, int32_t q, std::uint64_t& n)
{
    mpfr_t v, ten, r;
    mpfr_inits2(wide, v, ten, r, static_cast<mpfr_ptr>(nullptr));
    set_real(v, x);
    mpfr_set_ui(ten, 10, MPFR_RNDN);
    mpfr_pow_si(ten, ten, q < 0 ? -q : q, MPFR_RNDN);
    if (q < 0)
        mpfr_mul(r, v, ten, MPFR_RNDN);
    else
        mpfr_div(r, v, ten, MPFR_RNDN);
    mpfr_rint(r, r, MPFR_RNDN);
    bool fits = mpfr_cmp_ui_2exp(r, 1, 64) < 0;
    if (fits)
        n = mpfr_get_uj(r, MPFR_RNDN);
    mpfr_clears(v, ten, r, static_cast<mpfr_ptr>(nullptr));
    return fits;
}

TEST(RealRoundToPlace, AsMpfrRoundsTheExactQuotient)
{
    std::mt19937_64 rng(4951);
    for (int i = 0; i < 20000; i++) {
        std::uint64_t sig = rng() | real_integer_bit;
        // Halfway cases need few bits: now and then a short significand.
        if (rng() % 4 == 0)
            sig &= ~((std::uint64_t{1} << (rng() % 60)) - 1);
        int biased = 1 + static_cast<int>(rng() % 32766);
        if (rng() % 8 == 0)
            biased = 0x3FFF + static_cast<int>(rng() % 128) - 64;
        Real x = real_bits(sig, static_cast<std::uint16_t>(biased));
        // floor(log10 x), about: the places around it give 1 to 20 digits.
        int32_t lead = static_cast<int32_t>((biased - real_bias) * 0.30103);
        int32_t q = lead - 20 + static_cast<int32_t>(rng() % 23);
        std::uint64_t want = 0;
        bool fits = reference(x, q, want);
        std::uint64_t got = 0;
        bool ok = real_round_to_place(x, q, got);
        if (ok) {
            ASSERT_TRUE(fits) << biased << " " << sig << " " << q;
            ASSERT_EQ(got, want) << biased << " " << sig << " " << q;
        } else {
            // Only past what the caller asks: 19 digits and more.
            ASSERT_TRUE(!fits || want >= 1000000000000000000ULL) << biased << " " << sig << " " << q;
        }
    }
}

} // namespace
