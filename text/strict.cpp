#include "text/strict.hpp"

#include <cstddef>

#include "platform/digits.hpp"
#include "real/ratio.hpp"
#include "real/realtext.hpp"

namespace {

static_assert(strict_digits_max <= static_cast<int32_t>(real_digits_max));

// An exponent is read exactly up to this, far past every value's range and
// far from the 64-bit integer's; a longer one is only known to be beyond.
constexpr std::int64_t exponent_cap = 1000000000000000;

// The text, where the reading stands, and the furthest character that a
// reading gave up at.
struct Scan {
    const char* t;
    int32_t n;
    int32_t pos;
    int32_t far;
};

// The character at the reading's place, or -1 at the end of the text.
int peek(const Scan& s)
{
    return s.pos < s.n ? static_cast<unsigned char>(s.t[s.pos]) : -1;
}

void give_up(Scan& s, int32_t where)
{
    if (where > s.far)
        s.far = where;
}

bool is_blank(int c)
{
    return c == ' ' || c == '\t';
}

void skip_blanks(Scan& s)
{
    while (is_blank(peek(s)))
        s.pos++;
}

bool is_mark(int c)
{
    return c == 'i' || c == 'I';
}

bool is_separator(int c)
{
    return c == '.' || c == ',';
}

struct Decimal {
    char digits[strict_digits_max];
    DecimalDigits d;
    int beyond; // 1 or -1 for an exponent past the cap, with its sign
};

// "e", "E", then an optional sign and at least one digit, added to the
// exponent; without a digit the "e" is no part of the number.
void read_exponent(Scan& s, Decimal& out)
{
    int c = peek(s);
    if (c != 'e' && c != 'E')
        return;
    int32_t e_at = s.pos;
    s.pos++;
    bool negative = peek(s) == '-';
    if (is_sign(peek(s)))
        s.pos++;
    if (!is_digit(peek(s))) {
        give_up(s, s.pos);
        s.pos = e_at;
        return;
    }
    std::int64_t e = 0;
    for (; is_digit(peek(s)); s.pos++)
        if (e <= exponent_cap)
            e = e * 10 + (peek(s) - '0');
    if (e > exponent_cap)
        out.beyond = negative ? -1 : 1;
    out.d.exponent += negative ? -e : e;
}

// Digits with at most one point or comma, at least one digit, then an
// exponent when one follows. The zeros that lead are not kept.
bool read_decimal(Scan& s, Decimal& out)
{
    int32_t start = s.pos;
    std::size_t count = 0;
    std::int64_t places = 0;
    bool any = false;
    bool separator = false;
    for (int c = peek(s);; c = peek(s)) {
        if (is_digit(c)) {
            any = true;
            if (count > 0 || c != '0') {
                if (count == strict_digits_max) {
                    give_up(s, s.pos);
                    s.pos = start;
                    return false;
                }
                out.digits[count++] = static_cast<char>(c);
            }
            places += separator;
        } else if (is_separator(c) && !separator) {
            separator = true;
        } else {
            break;
        }
        s.pos++;
    }
    if (!any) {
        give_up(s, s.pos);
        s.pos = start;
        return false;
    }
    out.d = {out.digits, count, -places};
    out.beyond = 0;
    read_exponent(s, out);
    return true;
}

struct Part {
    bool negative;
    bool imaginary;
    bool unit; // a bare "i": 1
    bool fraction;
    Decimal num;
    Decimal den;
};

// A decimal, or two joined by "/".
bool read_magnitude(Scan& s, Part& p)
{
    if (!read_decimal(s, p.num))
        return false;
    p.fraction = false;
    if (peek(s) == '/') {
        int32_t slash = s.pos;
        s.pos++;
        p.fraction = read_decimal(s, p.den);
        if (!p.fraction)
            s.pos = slash;
    }
    return true;
}

// A sign (required for the second part) and blanks after it, then "i" alone
// or a magnitude with, after blanks when they like, the mark.
bool read_part(Scan& s, bool sign_required, Part& p)
{
    int32_t start = s.pos;
    p.negative = peek(s) == '-';
    if (is_sign(peek(s))) {
        s.pos++;
        skip_blanks(s);
    } else if (sign_required) {
        give_up(s, s.pos);
        return false;
    }
    p.unit = is_mark(peek(s));
    if (p.unit) {
        s.pos++;
        p.imaginary = true;
        return true;
    }
    if (!read_magnitude(s, p)) {
        s.pos = start;
        return false;
    }
    int32_t end = s.pos;
    skip_blanks(s);
    p.imaginary = is_mark(peek(s));
    if (p.imaginary)
        s.pos++;
    else
        s.pos = end;
    return true;
}

// A part, and a second of the other kind when its sign follows; a second of
// the same kind is a second number, left where it stands.
bool read_parts(Scan& s, Part& first, Part& second, bool& two)
{
    two = false;
    if (!read_part(s, false, first))
        return false;
    int32_t end = s.pos;
    skip_blanks(s);
    if (is_sign(peek(s))) {
        int32_t sign_at = s.pos;
        if (read_part(s, true, second)) {
            if (second.imaginary != first.imaginary) {
                two = true;
                return true;
            }
            // A second part of the same kind: what stands right after it
            // ("1+2j") is what spoiled it, else the sign ("1+2").
            bool spoiled = s.pos < s.n && !is_blank(peek(s));
            give_up(s, spoiled ? s.pos : sign_at);
        }
    }
    s.pos = end;
    return true;
}

bool is_zero(const Decimal& d)
{
    return d.d.count == 0;
}

// A number with an exponent past the cap: a decimal below every range is a
// zero, any other is out of range (in a fraction, the two exponents could
// nearly cancel, and they are not known).
StrictStatus beyond_value(const Part& p, Real& v)
{
    if (p.fraction || p.num.beyond > 0)
        return StrictStatus::out_of_range;
    v = p.negative ? -real_zero : real_zero;
    return StrictStatus::read;
}

StrictStatus part_value(const Part& p, Real& v)
{
    if (p.unit) {
        v = p.negative ? -real_one : real_one;
        return StrictStatus::read;
    }
    if (p.fraction && is_zero(p.den))
        return StrictStatus::zero_denominator;
    if (!is_zero(p.num) && (p.num.beyond != 0 || (p.fraction && p.den.beyond != 0)))
        return beyond_value(p, v);
    bool fits = p.fraction ? real_from_ratio(p.num.d, p.den.d, p.negative, v)
                           : real_from_digits(p.num.d, p.negative, v);
    return fits ? StrictStatus::read : StrictStatus::out_of_range;
}

StrictStatus set_part(const Part& p, Complex& z)
{
    return part_value(p, p.imaginary ? z.im : z.re);
}

} // namespace

StrictRead strict_number(const char* text, int32_t n, int32_t at)
{
    Scan s = {text, n, at, at};
    StrictRead r = {StrictStatus::refused, {real_zero, real_zero}, at, at};
    Part first;
    Part second;
    bool two;
    if (!read_parts(s, first, second, two)) {
        r.refused = s.far;
        return r;
    }
    r.end = s.pos;
    r.refused = s.far > s.pos ? s.far : s.pos;
    r.status = set_part(first, r.value);
    if (r.status == StrictStatus::read && two)
        r.status = set_part(second, r.value);
    return r;
}

StrictRead strict_line(const char* text, int32_t n)
{
    if (n > strict_line_max)
        return {StrictStatus::too_long, {real_zero, real_zero}, 0, strict_line_max};
    Scan s = {text, n, 0, 0};
    skip_blanks(s);
    if (s.pos == n)
        return {StrictStatus::empty, {real_zero, real_zero}, n, n};
    StrictRead r = strict_number(text, n, s.pos);
    if (r.status == StrictStatus::refused)
        return r;
    s.pos = r.end;
    skip_blanks(s);
    if (s.pos < n) {
        r.status = StrictStatus::refused;
        if (s.pos > r.refused)
            r.refused = s.pos;
    }
    return r;
}
