#include "text/disk.hpp"

#include <bit>
#include <cstring>

#include "platform/digits.hpp"
#include "real/ratio.hpp"
#include "real/realtext.hpp"

namespace {

// The radius's two digits: one decimal.
constexpr int radius_decimals = 1;

// 10^q >= 2R for R = m.m' 10^e exactly when m.m' is at most 5.0 for q = e+1.
constexpr int half_of_ten = 50;

// Fixed notation from 10^-5 on: below it the zeros after the point would
// take more room than an exponent.
constexpr int fixed_lead_min = -5;

// floor(log10 2^k), within one, for the exponents of the format:
// 78913 / 2^18 is log10 2 to six places.
int32_t decimal_order_of_power_of_two(int32_t k)
{
    std::int64_t t = static_cast<std::int64_t>(k) * 78913;
    return static_cast<int32_t>(t >= 0 ? t >> 18 : -((-t + (1 << 18) - 1) >> 18));
}

// floor(log10 |x|) within one either way, for x not zero: |x| lies in
// [2^(k-1), 2^k).
int32_t decimal_order(Real x)
{
    RealBits b = real_bits_of(x);
    int biased = b.sign_exponent & real_exponent_bits;
    int top = 64 - std::countl_zero(b.significand);
    int32_t k = (biased == 0 ? 1 : biased) - real_bias - 63 + top;
    return decimal_order_of_power_of_two(k - 1);
}

struct Rounded {
    std::uint64_t n; // |x| / 10^place, rounded; 0 when x rounds to zero
    int32_t place;
    int digits;
};

// x at the place q, or at the coarsest place that keeps disk_digits_max
// digits when q is finer.
Rounded round_part(Real x, int32_t q)
{
    int32_t lead = decimal_order(x);
    Rounded r = {0, q > lead - disk_digits_max + 2 ? q : lead - disk_digits_max + 2, 0};
    for (int pass = 0; pass < 4; pass++) {
        // |x| < 10^(lead + 1.32): from two places above it, zero.
        if (r.place >= lead + 2)
            return {0, r.place, 0};
        if (!real_round_to_place(x, r.place, r.n)) {
            r.place++;
            continue;
        }
        if (r.n == 0)
            return {0, r.place, 0};
        r.digits = digit_count(r.n);
        if (r.digits > disk_digits_max)
            r.place += r.digits - disk_digits_max;
        else if (r.digits < disk_digits_max && r.place > q)
            r.place = r.place - (disk_digits_max - r.digits) > q
                          ? r.place - (disk_digits_max - r.digits)
                          : q;
        else
            break;
    }
    return r;
}

int put_text(char* out, int len, const char* text, int n)
{
    std::memcpy(out + len, text, static_cast<size_t>(n));
    return len + n;
}

// The digits with the point where the place puts it.
int fixed_text(char* out, int len, const char* digits, const Rounded& r)
{
    int whole = r.digits + r.place; // digits before the point
    if (whole <= 0) {
        len = put_text(out, len, "0.", 2);
        for (int i = whole; i < 0; i++)
            out[len++] = '0';
        return put_text(out, len, digits, r.digits);
    }
    len = put_text(out, len, digits, whole);
    if (r.place < 0) {
        out[len++] = '.';
        len = put_text(out, len, digits + whole, -r.place);
    }
    return len;
}

// d.ddd and the exponent, with at least two digits, as printf's "%e".
int scientific_text(char* out, int len, const char* digits, const Rounded& r)
{
    out[len++] = digits[0];
    if (r.digits > 1) {
        out[len++] = '.';
        len = put_text(out, len, digits + 1, r.digits - 1);
    }
    int32_t e = r.place + r.digits - 1;
    out[len++] = 'e';
    out[len++] = e < 0 ? '-' : '+';
    return put_digits(out, len, static_cast<std::uint64_t>(e < 0 ? -e : e), 2);
}

} // namespace

int disk_radius_text(char out[disk_text_size], Real r)
{
    if (r == real_zero) {
        out[0] = '0';
        out[1] = 0;
        return 1;
    }
    return real_scientific_up(out, disk_text_size, radius_decimals, r);
}

int32_t disk_place(const char* radius_text)
{
    // "m.m'e+XX", "0", or "inf" for a radius that bounds nothing.
    if (radius_text[0] == '0')
        return disk_place_none;
    if (!is_digit(radius_text[0]))
        return disk_place_all;
    int mantissa = (radius_text[0] - '0') * 10 + (radius_text[2] - '0');
    int32_t exponent = real_scientific_exponent(radius_text);
    return mantissa <= half_of_ten ? exponent + 1 : exponent + 2;
}

int disk_part_text(char out[disk_text_size], Real x, int32_t q)
{
    Rounded r = {0, q, 0};
    if (x != real_zero)
        r = round_part(x, q);
    if (r.n == 0) {
        out[0] = '0';
        out[1] = 0;
        return 1;
    }
    char digits[24];
    put_digits(digits, 0, r.n, 1);
    int len = 0;
    if ((real_bits_of(x).sign_exponent & real_sign_bit) != 0)
        out[len++] = '-';
    int32_t lead = r.place + r.digits - 1;
    if (r.place <= 0 && lead >= fixed_lead_min)
        len = fixed_text(out, len, digits, r);
    else
        len = scientific_text(out, len, digits, r);
    out[len] = 0;
    return len;
}
