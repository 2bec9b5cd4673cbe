#include "text/format.hpp"

#include <cstring>

#include "platform/realtext.hpp"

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

} // namespace

int16_t complex_format(Complex z, char out[complex_text_size], int16_t precision)
{
    // Formed in place: out has the room of one text.
    char* text = out;
    text[0] = 0;
    int len = 0;
    int16_t d = bounded_precision(precision);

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
