#include "real/softtext.hpp"

#include <mpfr.h>

#include <cstdio>

namespace {

constexpr mpfr_prec_t significand_bits = 64;
// MPFR writes a value as m * 2^e with 1/2 <= m < 1. The largest finite value
// is below 2^16384; the smallest subnormal is 2^-16445, so e = -16444.
constexpr mpfr_exp_t format_emax = 16384;
constexpr mpfr_exp_t format_emin = -16444;
// A significand counts units of 2^(exponent - bias - 63); subnormals have
// the exponent 1.
constexpr int unit_offset = real_bias + 63;

// Exact: 64 bits fit the precision, and MPFR's default exponent range holds
// every value of the format. A pseudo-denormal (exponent 0, integer bit set,
// which no operation gives) is read as the x87 reads it.
void to_mpfr(mpfr_t v, SoftReal x)
{
    int e = soft_exp(x);
    mpfr_set_uj(v, x.sig, MPFR_RNDN);
    mpfr_mul_2si(v, v, (e == 0 ? 1 : e) - unit_offset, MPFR_RNDN);
    if (soft_negative(x))
        mpfr_neg(v, v, MPFR_RNDN);
}

// v already has the format's precision and range: its bits, exactly.
SoftReal from_mpfr(const mpfr_t v)
{
    bool negative = mpfr_signbit(v);
    if (mpfr_zero_p(v))
        return soft_signed_zero(negative);
    if (mpfr_inf_p(v))
        return soft_signed_inf(negative);
    if (mpfr_nan_p(v))
        return soft_default_nan;
    long e = static_cast<long>(mpfr_get_exp(v)) - 1 + real_bias;
    if (e < 1)
        e = 0;
    MPFR_DECL_INIT(units, significand_bits);
    mpfr_abs(units, v, MPFR_RNDN);
    mpfr_mul_2si(units, units, unit_offset - (e == 0 ? 1 : e), MPFR_RNDN);
    return soft_pack(negative, static_cast<int>(e), mpfr_get_uj(units, MPFR_RNDN));
}

// Infinities and NaNs as the C library writes them, upper case for the
// exponent notation. The encodings the x87 rejects are NaNs to it.
int special_text(char* out, std::size_t room, int width, SoftReal x, bool upper)
{
    const char* name = soft_is_inf(x) ? (upper ? "INF" : "inf") : (upper ? "NAN" : "nan");
    return snprintf(out, room, "%*s%s", width > 3 ? width - 3 : 0, soft_negative(x) ? "-" : "",
                    name);
}

int print(char* out, std::size_t room, int width, int decimals, SoftReal x, bool upper)
{
    if (soft_is_special(x))
        return special_text(out, room, width, x, upper);
    MPFR_DECL_INIT(v, significand_bits);
    to_mpfr(v, x);
    return mpfr_snprintf(out, room, upper ? "%*.*RNE" : "%*.*RNf", width, decimals, v);
}

} // namespace

SoftReal soft_from_decimal(const char* text)
{
    mpfr_exp_t emin = mpfr_get_emin();
    mpfr_exp_t emax = mpfr_get_emax();
    mpfr_set_emin(format_emin);
    mpfr_set_emax(format_emax);
    MPFR_DECL_INIT(v, significand_bits);
    int inexact = mpfr_strtofr(v, text, nullptr, 10, MPFR_RNDN);
    // Rounds again to the bits a subnormal keeps, without rounding twice.
    mpfr_subnormalize(v, inexact, MPFR_RNDN);
    SoftReal x = from_mpfr(v);
    mpfr_set_emin(emin);
    mpfr_set_emax(emax);
    return x;
}

int soft_fixed(char* out, std::size_t room, int width, int decimals, SoftReal x)
{
    return print(out, room, width, decimals, x, false);
}

int soft_exponent(char* out, std::size_t room, int width, int decimals, SoftReal x)
{
    return print(out, room, width, decimals, x, true);
}
