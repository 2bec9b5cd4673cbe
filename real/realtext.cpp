#include "real/realtext.hpp"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "platform/digits.hpp"
#include "real/fpenv.hpp"
#include "real/libtext.hpp"

// The library conversions (the C library's for long double, MPFR's for the
// software type) are correctly rounded to nearest; they may raise inexact,
// underflow or overflow on purpose on the hardware's own numbers, so they
// run with the traps held. The common short cases are worked out here
// instead, exactly, giving the library's bits and bytes without the hold.

namespace {

// A decimal of at most 19 significant digits is an integer m below 2^64,
// and 10^k for k up to 27 (5^27 < 2^64) is exact in the extended format:
// m / 10^k, one correctly rounded division, is then the nearest value.
constexpr int exact_digits = 19;
constexpr int exact_places = 27;

struct PowersOfTen {
    Real p[exact_places + 1];
};

// 10^k = 2^k 5^k, by its bits: 5^k < 2^63 is the significand, shifted up.
constexpr Real exact_power_of_ten(int k)
{
    std::uint64_t five_to = 1;
    for (int i = 0; i < k; i++)
        five_to *= 5;
    int top = 63 - std::countl_zero(five_to);
    return real_bits(five_to << (63 - top), static_cast<std::uint16_t>(real_bias + top + k));
}

constexpr PowersOfTen powers_of_ten()
{
    PowersOfTen t{};
    for (int k = 0; k <= exact_places; k++)
        t.p[k] = exact_power_of_ten(k);
    return t;
}

constexpr PowersOfTen ten_to = powers_of_ten();

// Below 2^63, with at most 10 decimals, |x| * 10^d fits 128 bits and is
// rounded in integers; the texts are then at most 31 characters, and a
// width up to fixed_width_max keeps them within the local buffer.
constexpr int fixed_biased_below = real_bias + 63;
constexpr int fixed_decimals_max = 10;
constexpr int fixed_width_max = 32;

constexpr std::uint64_t ten_to_int[fixed_decimals_max + 1] = {
    1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000, 10000000000,
};

// The library call's result, with the traps held around it.
template <class Call>
auto held(Call call)
{
    FpHeld saved;
    fp_hold(&saved);
    auto result = call();
    fp_restore(&saved);
    return result;
}

// The value of an optional sign and digits with at most one point, when it
// has at most 19 significant digits and 27 places; false otherwise.
bool short_decimal(const char* text, std::size_t length, Real& v)
{
    const char* c = text;
    const char* end = text + length;
    bool negative = *c == '-';
    if (is_sign(*c))
        c++;
    std::uint64_t m = 0;
    int significant = 0;
    int places = 0;
    bool point = false;
    for (; c < end; c++) {
        if (*c == '.') {
            point = true;
            continue;
        }
        if (significant > 0 || *c != '0')
            significant++;
        if (significant > exact_digits)
            return false;
        m = append_digit(m, *c);
        places += point;
    }
    if (places > exact_places)
        return false;
    // A whole number is exact as it stands; the division by 1 is left out.
    v = places == 0 ? real_from_int(m) : real_from_int(m) / ten_to.p[places];
    if (negative)
        v = -v;
    return true;
}

// |x| below 2^63 with d decimals, rounded to nearest, ties to even: the
// whole digits and the d decimals as integers.
struct FixedDigits {
    std::uint64_t whole;
    std::uint64_t fraction;
};

// x = significand * 2^-shift, shift at least 1 below 2^63: the whole part
// is the significand's top bits, the decimals its fraction bits times 10^d,
// rounded at the shift. A fraction that rounds to 10^d carries into the
// whole part; no division is needed. The shifts are of 128 bits so that
// values on either side of 1 take the same steps.
FixedDigits fixed_digits(RealBits x, int d)
{
    int biased = x.sign_exponent & real_exponent_bits;
    int shift = real_bias + 63 - (biased == 0 ? 1 : biased);
    // The product is below 2^98: from a shift of 128 on, x is under 2^-64
    // and its decimals under 2^-30.
    if (shift >= 128)
        return {0, 0};
    UInt128 s = x.significand;
    auto whole = static_cast<std::uint64_t>(s >> shift);
    auto bits = static_cast<std::uint64_t>(s - (static_cast<UInt128>(whole) << shift));
    UInt128 p = static_cast<UInt128>(bits) * ten_to_int[d];
    auto q = static_cast<std::uint64_t>(p >> shift);
    UInt128 rest = p - (static_cast<UInt128>(q) << shift);
    UInt128 half = static_cast<UInt128>(1) << (shift - 1);
    // Without decimals the last digit kept is the whole part's.
    std::uint64_t last = d == 0 ? whole : q;
    std::uint64_t fraction = q + ((rest > half) | ((rest == half) & (last & 1)));
    if (fraction == ten_to_int[d])
        return {whole + 1, 0};
    return {whole, fraction};
}

// "%*.*Lf" for |x| below 2^63, at most 10 decimals and a width up to 32:
// spaces to the width, then the text real_fixed_short gives. Formed in
// place when the room holds it all.
int short_fixed(char* out, std::size_t room, int width, int decimals, RealBits x)
{
    char local[fixed_width_max + 1];
    bool in_place = room > fixed_width_max;
    char* text = in_place ? out : local;
    int len = real_fixed_short(text, decimals, x);
    int pad = width > len ? width - len : 0;
    int total = pad + len;
    if (in_place) {
        if (pad > 0) {
            std::memmove(out + pad, out, static_cast<std::size_t>(len));
            std::memset(out, ' ', static_cast<std::size_t>(pad));
        }
        out[total] = 0;
    } else if (room > 0) {
        std::size_t kept = std::min(static_cast<std::size_t>(total), room - 1);
        std::size_t spaces = std::min(kept, static_cast<std::size_t>(pad));
        std::memset(out, ' ', spaces);
        std::memcpy(out + spaces, text, kept - spaces);
        out[kept] = 0;
    }
    return total;
}

// d without the zeros that lead its digits.
DecimalDigits significant(DecimalDigits d)
{
    while (d.count > 0 && *d.digits == '0') {
        d.digits++;
        d.count--;
    }
    return d;
}

// At most 19 digits and a power of ten up to 10^27: the integer and the
// power are exact, and one correctly rounded operation joins them.
bool short_digits(DecimalDigits d, Real& v)
{
    if (d.count > exact_digits || d.exponent > exact_places || d.exponent < -exact_places)
        return false;
    std::uint64_t m = 0;
    for (std::size_t i = 0; i < d.count; i++)
        m = append_digit(m, d.digits[i]);
    Real whole = real_from_int(m);
    if (d.exponent == 0)
        v = whole;
    else if (d.exponent > 0)
        v = whole * ten_to.p[d.exponent];
    else
        v = whole / ten_to.p[-d.exponent];
    return true;
}

// "digitsEexponent" for the library, which reads it correctly rounded.
Real library_digits(DecimalDigits d)
{
    char text[real_digits_max + 32];
    std::memcpy(text, d.digits, d.count);
    std::size_t len = d.count;
    text[len++] = 'e';
    std::int64_t e = d.exponent;
    if (e < 0) {
        text[len++] = '-';
        e = -e;
    }
    len = static_cast<std::size_t>(
        put_digits(text, static_cast<int>(len), static_cast<std::uint64_t>(e), 1));
    text[len] = 0;
    return held([&] { return library_decimal(text); });
}

bool is_infinite(const Real& x)
{
    return (real_bits_of(x).sign_exponent & real_exponent_bits) == real_exponent_bits;
}

} // namespace

bool real_from_digits(DecimalDigits d, bool negative, Real& out)
{
    d = significant(d);
    std::int64_t order = d.exponent + static_cast<std::int64_t>(d.count);
    if (d.count == 0 || order <= decimal_order_below) {
        out = negative ? -real_zero : real_zero;
        return true;
    }
    if (order > decimal_order_above)
        return false;
    Real v;
    if (!short_digits(d, v))
        v = library_digits(d);
    if (is_infinite(v))
        return false;
    out = negative ? -v : v;
    return true;
}

Real real_from_decimal(const char* text, std::size_t length)
{
    Real v;
    if (short_decimal(text, length, v))
        return v;
    char cut[real_decimal_max + 1];
    std::memcpy(cut, text, length);
    cut[length] = 0;
    return held([&] { return library_decimal(cut); });
}

int real_fixed_short(char* out, int decimals, RealBits x)
{
    FixedDigits n = fixed_digits(x, decimals);
    // Without a branch on the sign: its place is filled, and kept when negative.
    out[0] = '-';
    int len = (x.sign_exponent & real_sign_bit) != 0;
    len = put_digits(out, len, n.whole, 1);
    if (decimals > 0) {
        out[len++] = '.';
        len = put_digits(out, len, n.fraction, decimals);
    }
    out[len] = 0;
    return len;
}

int real_fixed(char* out, std::size_t room, int width, int decimals, const Real& x)
{
    // Below 2^63 the biased exponent is below real_bias + 63; infinities and
    // NaNs have the largest.
    RealBits bits = real_bits_of(x);
    if ((bits.sign_exponent & real_exponent_bits) < fixed_biased_below && decimals >= 0 &&
        decimals <= fixed_decimals_max && width <= fixed_width_max)
        return short_fixed(out, room, width, decimals, bits);
    return held([&] { return library_fixed(out, room, width, decimals, x); });
}

int real_exponent(char* out, std::size_t room, int width, int decimals, Real x)
{
    return held([&] { return library_exponent(out, room, width, decimals, x); });
}

namespace {

// The exponent notation worked out in integers where that is short: a
// normal |x| below 2^63 whose digits need at most scientific_scale_max
// powers of ten. Then |x| 10^k = m 10^k / 2^s, k = decimals - E for the
// decimal exponent E, is a product of at most six limbs, shifted down and
// rounded to nearest, ties to even, as the library rounds it.
constexpr int scientific_scale_max = 76;
constexpr int limbs_max = 6;
constexpr std::uint64_t ten_to_19 = 10000000000000000000u;
// The longest such text and its zero: a sign, 21 digits, the point, "e",
// the exponent's sign and two digits.
constexpr std::size_t scientific_room = 28;

struct Limbs {
    std::uint64_t w[limbs_max];
    int n;
};

void multiply(Limbs& a, std::uint64_t f)
{
    std::uint64_t carry = 0;
    for (int i = 0; i < a.n; i++) {
        UInt128 p = static_cast<UInt128>(a.w[i]) * f + carry;
        a.w[i] = static_cast<std::uint64_t>(p);
        carry = static_cast<std::uint64_t>(p >> 64);
    }
    if (carry != 0)
        a.w[a.n++] = carry;
}

std::uint64_t word(const Limbs& a, int i)
{
    return i < a.n ? a.w[i] : 0;
}

// a >> s, rounded to nearest, ties to even, for a quotient below 2^127: the
// two words at the shift, and the bits below it against half of its unit.
UInt128 shifted_rounded(const Limbs& a, int s)
{
    int j = s / 64, r = s % 64;
    UInt128 q = ((static_cast<UInt128>(word(a, j + 1)) << 64) | word(a, j)) >> r;
    if (r > 0)
        q |= static_cast<UInt128>(word(a, j + 2)) << (128 - r);
    int h = s - 1; // the half's bit
    if (h < 0 || ((word(a, h / 64) >> (h % 64)) & 1) == 0)
        return q;
    bool more_than_half = (word(a, h / 64) & ((std::uint64_t{1} << (h % 64)) - 1)) != 0;
    for (int i = 0; i < h / 64 && !more_than_half; i++)
        more_than_half = word(a, i) != 0;
    return q + static_cast<UInt128>(more_than_half || (q & 1) != 0);
}

// m 10^k / 2^s rounded, for k from 0 to scientific_scale_max.
UInt128 scaled(std::uint64_t m, int k, int s)
{
    Limbs a = {{m}, 1};
    for (; k >= 19; k -= 19)
        multiply(a, ten_to_19);
    std::uint64_t rest = 1;
    for (; k > 0; k--)
        rest *= 10;
    multiply(a, rest);
    return shifted_rounded(a, s);
}

UInt128 power_of_ten(int k)
{
    UInt128 p = 1;
    for (int i = 0; i < k; i++)
        p *= 10;
    return p;
}

// The digits of |x| to decimals places after the first and the decimal
// exponent; false where the library is left to work them out.
bool short_scientific(RealBits x, int decimals, UInt128& digits, int& e10)
{
    int biased = x.sign_exponent & real_exponent_bits;
    int b = biased - real_bias; // 2^b <= |x| < 2^(b+1)
    if (decimals < 0 || decimals > 20)
        return false;
    if (biased == 0 && x.significand == 0) {
        digits = 0;
        e10 = 0;
        return true;
    }
    if (biased == 0 || b > 62)
        return false;
    // log10(2) to 18 bits: floor(b log10 2) for |b| far beyond this range.
    int e = (b * 78913) >> 18;
    int s = 63 - b;
    UInt128 top = power_of_ten(decimals + 1);
    // E is e or e + 1; digits up to 10^(decimals+1) tell e was right, and
    // exactly that is the carry of 9.99... into 1.00 with the next exponent.
    for (int tries = 0; tries < 2; tries++, e++) {
        int k = decimals - e;
        if (k < 0 || k > scientific_scale_max)
            return false;
        UInt128 d = scaled(x.significand, k, s);
        if (d <= top) {
            digits = d == top ? top / 10 : d;
            e10 = d == top ? e + 1 : e;
            return true;
        }
    }
    return false;
}

// The text of the digits and the exponent: a sign, the first digit, the
// point and the others, "e" and the exponent's sign and at least two digits.
int scientific_text(char* out, bool negative, int decimals, UInt128 digits, int e10)
{
    out[0] = '-';
    int len = negative;
    auto high = static_cast<std::uint64_t>(digits / ten_to_19);
    auto low = static_cast<std::uint64_t>(digits % ten_to_19);
    int first = len;
    if (high > 0) {
        len = put_digits(out, len, high, 1);
        len = put_digits(out, len, low, 19);
    } else {
        len = put_digits(out, len, low, decimals + 1);
    }
    if (decimals > 0) {
        std::memmove(out + first + 2, out + first + 1, static_cast<std::size_t>(len - first - 1));
        out[first + 1] = '.';
        len++;
    }
    out[len++] = 'e';
    out[len++] = e10 < 0 ? '-' : '+';
    len = put_digits(out, len, static_cast<std::uint64_t>(e10 < 0 ? -e10 : e10), 2);
    out[len] = 0;
    return len;
}

} // namespace

int real_scientific(char* out, std::size_t room, int decimals, Real x)
{
    RealBits bits = real_bits_of(x);
    UInt128 digits = 0;
    int e10 = 0;
    if (room >= scientific_room && short_scientific(bits, decimals, digits, e10))
        return scientific_text(out, (bits.sign_exponent & real_sign_bit) != 0, decimals, digits,
                               e10);
    int n = real_exponent(out, room, 0, decimals, x);
    for (char* c = out; *c != 0; c++)
        if (*c >= 'A' && *c <= 'Z')
            *c = static_cast<char>(*c - 'A' + 'a');
    return n;
}

namespace {

// Every digit a text of real_scientific can tell: 21 significant ones.
constexpr int all_decimals = 20;

// Whether the positive number of the text a, of few digits, is above that
// of b, of as many digits as the format has: the exponents first, then the
// digits, a's padded with zeros.
bool text_above(const char* a, const char* b)
{
    int ea = real_scientific_exponent(a), eb = real_scientific_exponent(b);
    if (ea != eb)
        return ea > eb;
    for (; *b != 'e'; b++) {
        if (*b == '.')
            continue;
        a += *a == '.';
        char da = *a == 'e' ? '0' : *a;
        if (da != *b)
            return da > *b;
        a += *a != 'e';
    }
    return false;
}

// The text one unit up in its last digit, "9.99e-05" giving "1.00e-04", in
// the form real_scientific writes (at least two digits of exponent).
int next_text_up(char* out, int decimals)
{
    std::uint64_t digits = 0;
    const char* c = out;
    for (; *c != 'e'; c++)
        if (is_digit(*c))
            digits = append_digit(digits, *c);
    int e = real_scientific_exponent(out);
    if (++digits == ten_to_int[decimals] * 10) {
        digits = ten_to_int[decimals];
        e++;
    }
    int len = put_digits(out, 0, digits, decimals + 1);
    if (decimals > 0) {
        for (int i = len; i > 1; i--)
            out[i] = out[i - 1];
        out[1] = '.';
        len++;
    }
    out[len++] = 'e';
    out[len++] = e < 0 ? '-' : '+';
    len = put_digits(out, len, static_cast<std::uint64_t>(e < 0 ? -e : e), 2);
    out[len] = 0;
    return len;
}

} // namespace

int real_scientific_up(char* out, std::size_t room, int decimals, Real x)
{
    char few[real_decimal_max], all[real_decimal_max];
    int n = real_scientific(few, sizeof few, decimals, x);
    RealBits bits = real_bits_of(x);
    bool finite = (bits.sign_exponent & real_exponent_bits) != real_exponent_bits;
    // The 21 digits are x within half a unit of their last: a text of fewer
    // digits that differs from them is above x exactly when it is above
    // them. One that does not differ may be just below x, and goes up too.
    if (finite && x > real_zero) {
        real_scientific(all, sizeof all, all_decimals, x);
        if (!text_above(few, all))
            n = next_text_up(few, decimals);
    }
    std::size_t kept = std::min(static_cast<std::size_t>(n), room - 1);
    std::memcpy(out, few, kept);
    out[kept] = 0;
    return n;
}

int real_scientific_exponent(const char* text)
{
    const char* c = text;
    while (*c != 'e')
        c++;
    std::uint64_t e = 0;
    for (const char* d = c + 2; is_digit(*d); d++)
        e = append_digit(e, *d);
    int magnitude = static_cast<int>(e);
    return c[1] == '-' ? -magnitude : magnitude;
}
