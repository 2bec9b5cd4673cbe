#pragma once

// The decimal texts of Real: read, fixed and exponent notation.

#include <cstddef>
#include <cstdint>

#include "real/real.hpp"

// Room for the text of any finite value in fixed notation with up to 15
// decimals: a sign, 4933 digits, the point and the decimals.
constexpr std::size_t real_text_size = 4960;

// Longest decimal text real_from_decimal reads.
constexpr std::size_t real_decimal_max = 127;

// The value nearest to the first length characters of text (ties to even),
// an optional sign and digits with at most one point; length at most
// real_decimal_max.
Real real_from_decimal(const char* text, std::size_t length);

// A decimal number by its digits: count characters '0' to '9', no sign and
// no point, times ten to the power exponent. At most real_digits_max digits.
struct DecimalDigits {
    const char* digits;
    std::size_t count;
    std::int64_t exponent;
};
constexpr std::size_t real_digits_max = 256;

// Decimal orders past which no digit need be worked out: a value of
// 10^4933 or more is above the largest finite one, a value below 10^-4951
// under half the smallest subnormal (about 1.8e-4951), so zero.
constexpr std::int64_t decimal_order_above = 4933;
constexpr std::int64_t decimal_order_below = -4951;

// The value nearest to d (ties to even), negative when asked, a zero of
// that sign below the smallest subnormal's half; false, out untouched, when
// d rounds beyond the largest finite value.
bool real_from_digits(DecimalDigits d, bool negative, Real& out);

// x in fixed notation with the given decimals, right-aligned to at least
// width characters, into out (room bytes, the zero included), as printf's
// "%*.*Lf" writes it. Returns the length the whole text has, as snprintf.
int real_fixed(char* out, std::size_t room, int width, int decimals, const Real& x);
// real_fixed without a width for |x| below 2^63, given by its bits, and 0 to
// 10 decimals: "-" for any negative sign, the whole digits, the decimals
// after a point, and the zero, at most 32 bytes. Returns the text's length.
int real_fixed_short(char* out, int decimals, RealBits x);
// The same in exponent notation, as printf's "%*.*LE" writes it.
int real_exponent(char* out, std::size_t room, int width, int decimals, Real x);
// The notation scripts read back, printf's "%.*Le": the same digits with a
// lower-case "e" (and "inf", "nan"). With 20 decimals, 21 significant
// digits: enough to give back the same 80-bit value.
int real_scientific(char* out, std::size_t room, int decimals, Real x);
// The same rounded up for a positive x, so that an upper bound written with
// few digits stays one: the nearest text when its value is above x, else the
// next text up (also when the nearest is x itself). Zero, infinity and NaN
// as real_scientific writes them; decimals from 0 to 10.
int real_scientific_up(char* out, std::size_t room, int decimals, Real x);
// The exponent of a finite text of real_scientific, "d.dd...e+XX".
int real_scientific_exponent(const char* text);
