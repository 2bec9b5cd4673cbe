#include "text/polyline.hpp"

#include <cstdint>

#include "platform/digits.hpp"
#include "text/strict.hpp"

namespace {

bool is_variable(char c)
{
    return c == 'x' || c == 'z';
}

std::size_t skip_blanks(const char* text, std::size_t at, std::size_t n)
{
    while (at < n && polyline_blank(text[at]))
        at++;
    return at;
}

LineRead fault_at(LineFault fault, std::size_t at)
{
    return {fault, at};
}

constexpr LineRead read_whole = {LineFault::none, 0};

// The number that text[from..to) is, all of it, read by the strict reader
// on that stretch alone; false and the fault otherwise. A number read short
// of its end is refused where the reader gave up: at a character it does
// not understand, or, at the stretch's end, as a number cut short.
bool read_number(const char* text, std::size_t from, std::size_t to, Complex& value,
                 LineRead& fault)
{
    std::size_t length = to - from;
    if (length == 0) {
        fault = fault_at(LineFault::not_understood, from);
        return false;
    }
    auto n = static_cast<int32_t>(length < INT32_MAX ? length : INT32_MAX);
    StrictRead r = strict_number(text + from, n, 0);
    auto at = [&](int32_t i) { return from + static_cast<std::size_t>(i); };
    switch (r.status) {
    case StrictStatus::read:
        if (r.end == n) {
            value = r.value;
            return true;
        }
        fault = fault_at(r.refused >= n ? LineFault::number_incomplete : LineFault::not_understood,
                         at(r.refused > r.end ? r.refused : r.end));
        return false;
    case StrictStatus::refused:
        fault = fault_at(r.refused >= n ? LineFault::number_incomplete : LineFault::not_understood,
                         at(r.refused));
        return false;
    case StrictStatus::out_of_range:
        fault = fault_at(LineFault::number_out_of_range, from);
        return false;
    case StrictStatus::zero_denominator:
        fault = fault_at(LineFault::zero_denominator, from);
        return false;
    case StrictStatus::empty:
    case StrictStatus::too_long:
        break;
    }
    fault = fault_at(LineFault::not_understood, from);
    return false;
}

// Storage for elements 0..top, the elements below the old room kept.
void make_room(PolyWork& work, int32_t top)
{
    if (top < work.room)
        return;
    // Doubled, so that a sum of terms of rising powers copies little.
    int32_t room = work.room * 2 > top + 1 ? work.room * 2 : top + 1;
    if (room > polyline_max_power + 1)
        room = polyline_max_power + 1;
    Polynomial grown = {static_cast<int16_t>(room - 1), nullptr};
    poly_alloc(grown);
    for (int32_t i = 0; i < work.room; i++)
        grown.coef[i] = work.poly.coef[i];
    poly_free(work.poly);
    work.poly = grown;
    work.room = room;
}

// The leading zeros left out; false when every coefficient is zero.
bool trim_leading_zeros(Polynomial& p, int32_t top)
{
    while (top >= 0 && p.coef[top].re == real_zero && p.coef[top].im == real_zero)
        top--;
    p.degree = static_cast<int16_t>(top);
    return top >= 0;
}

// The coefficients from the highest power down, each a run of characters
// other than blanks.

// How many runs the line has, counted only as far as one too many.
int32_t count_runs(const char* text, std::size_t n, std::size_t& past_last)
{
    int32_t runs = 0;
    for (std::size_t at = skip_blanks(text, 0, n); at < n; at = skip_blanks(text, at, n)) {
        if (runs == polyline_max_power + 1) {
            past_last = at;
            return runs + 1;
        }
        runs++;
        while (at < n && !polyline_blank(text[at]))
            at++;
    }
    return runs;
}

LineRead read_coefficients(const char* text, std::size_t n, PolyWork& work)
{
    std::size_t past_last = 0;
    int32_t count = count_runs(text, n, past_last);
    if (count > polyline_max_power + 1)
        return fault_at(LineFault::too_many_coefficients, past_last);
    make_room(work, count - 1);
    std::size_t at = skip_blanks(text, 0, n);
    for (int32_t i = count - 1; i >= 0; i--) {
        std::size_t end = at;
        while (end < n && !polyline_blank(text[end]))
            end++;
        LineRead fault = read_whole;
        if (!read_number(text, at, end, work.poly.coef[i], fault))
            return fault;
        at = skip_blanks(text, end, n);
    }
    if (!trim_leading_zeros(work.poly, count - 1))
        return fault_at(LineFault::zero_polynomial, 0);
    return read_whole;
}

// A sum of terms: an optional sign, then terms joined by signs. A term is a
// coefficient, a power of the variable, or both in that order:
//   2.5e-3   (1-2i)   i   x   z^10   9x   2.5e-3 x^10   (1-2i)z^2
// The coefficient without brackets has no sign of its own: it runs to a
// blank, the variable, a bracket or a sign that does not follow an exponent
// letter.

// The end of an unbracketed coefficient that starts at at.
std::size_t coefficient_end(const char* text, std::size_t at, std::size_t n)
{
    std::size_t end = at;
    while (end < n) {
        char c = text[end];
        bool exponent_sign =
            is_sign(c) && end > at && (text[end - 1] == 'e' || text[end - 1] == 'E');
        if (polyline_blank(c) || is_variable(c) || c == '^' || c == '(' || c == ')' ||
            (is_sign(c) && !exponent_sign))
            break;
        end++;
    }
    return end;
}

// One term's coefficient and power, read from at; at is left past it.
struct Term {
    Complex coef;
    int32_t power;
};

bool read_coefficient(const char* text, std::size_t& at, std::size_t n, Complex& coef,
                      LineRead& fault)
{
    if (text[at] == '(') {
        std::size_t close = at + 1;
        while (close < n && text[close] != ')')
            close++;
        if (close == n) {
            fault = fault_at(LineFault::line_ended, n);
            return false;
        }
        // Blanks may stand inside the brackets, around the number.
        std::size_t from = skip_blanks(text, at + 1, close), to = close;
        while (to > from && polyline_blank(text[to - 1]))
            to--;
        if (!read_number(text, from, to, coef, fault))
            return false;
        at = close + 1;
        return true;
    }
    std::size_t end = coefficient_end(text, at, n);
    if (end == at) {
        fault = fault_at(LineFault::not_understood, at);
        return false;
    }
    if (!read_number(text, at, end, coef, fault))
        return false;
    at = end;
    return true;
}

// The digits of a power after "^", read to their end; above the largest
// power the value is held just past it.
bool read_power(const char* text, std::size_t& at, std::size_t n, int32_t& power, LineRead& fault)
{
    if (at == n || !is_digit(text[at])) {
        fault = fault_at(at == n ? LineFault::line_ended : LineFault::not_understood, at);
        return false;
    }
    std::size_t first = at;
    power = 0;
    for (; at < n && is_digit(text[at]); at++)
        if (power <= polyline_max_power)
            power = power * 10 + (text[at] - '0');
    if (power > polyline_max_power) {
        fault = fault_at(LineFault::power_too_high, first);
        return false;
    }
    return true;
}

// The variable and its power, when it stands at at: x is x^1, and no
// variable is the power 0. A line keeps to the variable it names first.
bool read_variable(const char* text, std::size_t& at, std::size_t n, char& variable, int32_t& power,
                   LineRead& fault)
{
    power = 0;
    if (at == n || !is_variable(text[at]))
        return true;
    if (variable != 0 && text[at] != variable) {
        fault = fault_at(LineFault::not_understood, at);
        return false;
    }
    variable = text[at];
    power = 1;
    at = skip_blanks(text, at + 1, n);
    if (at == n || text[at] != '^')
        return true;
    at = skip_blanks(text, at + 1, n);
    return read_power(text, at, n, power, fault);
}

bool read_term(const char* text, std::size_t& at, std::size_t n, char& variable, Term& term,
               LineRead& fault)
{
    if (at == n) {
        fault = fault_at(LineFault::line_ended, n);
        return false;
    }
    term.coef = {real_from_int(1), real_zero};
    if (!is_variable(text[at])) {
        if (!read_coefficient(text, at, n, term.coef, fault))
            return false;
        at = skip_blanks(text, at, n);
    }
    return read_variable(text, at, n, variable, term.power, fault);
}

// a + b, false when it would pass the largest finite value. The halves add
// without overflow, and their sum, rounded, is half of a + b rounded: a + b
// overflows exactly when that passes half the largest value.
bool add_in_range(Real& a, Real b)
{
    constexpr Real half = real_bits(0x8000000000000000, real_bias - 1);
    constexpr Real half_largest = real_bits(0xFFFFFFFFFFFFFFFF, 0x7FFD);
    Real h = a * half + b * half;
    if (real_fabs(h) > half_largest)
        return false;
    a = a + b;
    return true;
}

// Adds the term into the polynomial, whose elements up to top are in use.
bool add_term(PolyWork& work, int32_t& top, const Term& term)
{
    if (term.power > top) {
        make_room(work, term.power);
        for (int32_t i = top + 1; i <= term.power; i++)
            work.poly.coef[i] = {real_zero, real_zero};
        top = term.power;
    }
    Complex& c = work.poly.coef[term.power];
    return add_in_range(c.re, term.coef.re) && add_in_range(c.im, term.coef.im);
}

LineRead read_terms(const char* text, std::size_t n, PolyWork& work)
{
    char variable = 0;
    int32_t top = -1;
    std::size_t at = skip_blanks(text, 0, n);
    for (bool first = true; first || at < n; first = false) {
        bool negative = false;
        if (at < n && is_sign(text[at])) {
            negative = text[at] == '-';
            at = skip_blanks(text, at + 1, n);
        } else if (!first) {
            return fault_at(LineFault::not_understood, at);
        }
        std::size_t start = at;
        Term term;
        LineRead fault = read_whole;
        if (!read_term(text, at, n, variable, term, fault))
            return fault;
        if (negative)
            term.coef = complex_neg(term.coef);
        if (!add_term(work, top, term))
            return fault_at(LineFault::sum_out_of_range, start);
        at = skip_blanks(text, at, n);
    }
    if (!trim_leading_zeros(work.poly, top))
        return fault_at(LineFault::zero_polynomial, 0);
    return read_whole;
}

bool has_variable(const char* text, std::size_t n)
{
    for (std::size_t i = 0; i < n; i++)
        if (is_variable(text[i]))
            return true;
    return false;
}

} // namespace

LineRead polyline_read(const char* text, std::size_t length, PolyWork& work)
{
    if (has_variable(text, length))
        return read_terms(text, length, work);
    return read_coefficients(text, length, work);
}

void polyline_free(PolyWork& work)
{
    poly_free(work.poly);
    work.room = 0;
}
