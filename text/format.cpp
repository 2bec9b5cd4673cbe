#include "text/format.hpp"

#include <cstring>

#include "real/realtext.hpp"

namespace {

// Parts from 10^36 up are written with an exponent. This is the smallest
// extended value not below 10^36 (1000000000000000000050772079716335616):
// 10^36 rounded to nearest is just below it.
constexpr Real exponent_from = real_bits(0xC097CE7BC90715B4, 0x4076);

// Below 10^36 a part has at most 36 digits before the point: two such parts
// with 10 decimals, their signs, points and the "i" take 96 characters, so a
// text never exceeds 99.
constexpr int16_t precision_max = 10;

int16_t bounded_precision(int16_t precision)
{
    if (precision < 0)
        return 0;
    return precision < precision_max ? precision : precision_max;
}

// Whole when equal to the floor of its double rounding, compared in extended
// precision; the rounding is the overflow stop from about 1.8e308.
bool is_whole(Real r)
{
    return r == real_floor(round_to_double(r));
}

void append_text(char* text, int& len, const char* s)
{
    size_t n = strlen(s);
    if (static_cast<size_t>(len) + n < complex_text_size) {
        memcpy(text + len, s, n + 1);
        len += static_cast<int>(n);
    }
}

// Writes r: with an exponent from 10^36 up, without decimals when whole,
// otherwise with the precision's decimals.
void append_part(char* text, int& len, const Real& r, int16_t precision)
{
    bool whole = is_whole(r);
    bool huge = real_fabs(r) >= exponent_from;
    char* at = text + len;
    size_t room = static_cast<size_t>(complex_text_size - len);

    int written = huge ? real_exponent(at, room, 0, precision, r)
                       : real_fixed(at, room, 0, whole ? 0 : precision, r);

    if (written > 0)
        len += written < static_cast<int>(room) ? written : static_cast<int>(room) - 1;
}

// A part the bits alone can write: zero, or a normal value from the
// doubles' smallest normal 2^-1022 up to below 2^63. There its double
// rounding is a normal double and cannot overflow, and the x87 would accept
// it; everything else, the stops included, takes the general path.
constexpr int short_biased_from = real_bias + double_exponent_min;
constexpr int short_biased_below = real_bias + 63;

bool is_short(RealBits b)
{
    int biased = b.sign_exponent & real_exponent_bits;
    if (biased == 0)
        return b.significand == 0;
    return (b.significand & real_integer_bit) != 0 && biased >= short_biased_from &&
           biased < short_biased_below;
}

bool is_zero(RealBits b)
{
    return b.significand == 0;
}

bool is_negative(RealBits b)
{
    return (b.sign_exponent & real_sign_bit) != 0;
}

// The double rounding of |x| for a short x: 53 bits, ties to even.
RealBits rounded_magnitude(RealBits x)
{
    int biased = x.sign_exponent & real_exponent_bits;
    std::uint64_t kept = round_off_bits(x.significand, double_dropped_bits);
    // Rounding up from 53 ones carries into the exponent.
    if (kept >> double_significand_bits != 0) {
        kept >>= 1;
        biased++;
    }
    return {kept << double_dropped_bits, static_cast<std::uint16_t>(biased)};
}

// The whole test on the bits of a short part: it equals the floor of its
// double rounding exactly when it is an integer that a double holds, that
// is when no bit is set below its unit nor below the double's 53 bits.
bool is_whole_short(RealBits x)
{
    if (is_zero(x))
        return true;
    // The significand's bits below the unit: all 64 of them below 1.
    int fraction_bits = short_biased_below - (x.sign_exponent & real_exponent_bits);
    if (fraction_bits > 63)
        return false;
    int cleared = fraction_bits > double_dropped_bits ? fraction_bits : double_dropped_bits;
    return (x.significand & ((std::uint64_t{1} << cleared) - 1)) == 0;
}

// Room enough: a short part takes at most 32 bytes, its zero included.
void append_short_part(char* text, int& len, RealBits x, int16_t precision)
{
    len += real_fixed_short(text + len, is_whole_short(x) ? 0 : precision, x);
}

// complex_format for short parts, from their bits: no x87 instruction. m is
// the double rounding of |im|.
int16_t format_short(RealBits re, RealBits im, RealBits m, char* text, int16_t d)
{
    int len = 0;
    if (is_zero(im)) {
        append_short_part(text, len, re, d);
        return static_cast<int16_t>(len);
    }
    if (!is_zero(re))
        append_short_part(text, len, re, d);
    // Without a branch on the signs: the place is filled, and kept when a
    // sign is written, always before a negative imaginary part.
    text[len] = is_negative(im) ? '-' : '+';
    len += is_negative(im) || !is_zero(re);
    if (m.significand != real_integer_bit || m.sign_exponent != real_bias)
        append_short_part(text, len, m, d);
    text[len++] = 'i';
    text[len] = 0;
    return static_cast<int16_t>(len);
}

// complex_format for any parts, through the x87 and the library: the
// comparisons and the double rounding here are where the stops happen.
int16_t format_general(Complex z, char* text, int16_t d)
{
    int len = 0;
    if (z.im == real_zero) {
        append_part(text, len, z.re, d);
    } else {
        if (z.re != real_zero)
            append_part(text, len, z.re, d);
        if (z.im < real_zero)
            append_text(text, len, "-");
        else if (z.re != real_zero)
            append_text(text, len, "+");
        // The imaginary part is written from its double rounding.
        Real m = round_to_double(real_fabs(z.im));
        if (m != real_one)
            append_part(text, len, m, d);
        append_text(text, len, "i");
    }
    return static_cast<int16_t>(len);
}

} // namespace

int16_t complex_format(Complex z, char out[complex_text_size], int16_t precision)
{
    // Formed in place: out has the room of one text. Short parts, the
    // common case, are written from their bits alone.
    out[0] = 0;
    int16_t d = bounded_precision(precision);
    RealBits re = real_bits_of(z.re);
    RealBits im = real_bits_of(z.im);
    if (is_short(re) && is_short(im)) {
        // Just below 2^63 the double rounding of |im| may reach it.
        RealBits m = rounded_magnitude(im);
        if (is_short(m))
            return format_short(re, im, m, out, d);
    }
    return format_general(z, out, d);
}
