#include "real/ratio.hpp"

#include <bit>
#include <cstdint>

#include "platform/digits.hpp"

// a / b as a binary fraction: both made integers (the power of ten on one
// side), scaled by a power of two so that the quotient has the 64 bits the
// format keeps (fewer for a subnormal), divided bit by bit, then rounded
// once on the remainder. Only integers: no floating-point operation, so no
// trap and the same bits on every build.

namespace {

// Within the decimal orders of the range the integers stay below
// 2^(64 * limbs_max): the digits, a power of ten up to 10^(4951 + 2 * 256),
// the scaling by up to 2^16445 and the divisor's shift by 63.
constexpr int limbs_max = 320;

// The scale of the smallest subnormal, 2^-16445, and the biased exponent a
// significand with its top bit set takes at a scale of 2^u: u + 16446.
constexpr int smallest_unit = -(real_bias - 1) - 63;
constexpr int biased_at_unit_zero = real_bias + 63;

struct Big {
    std::uint64_t w[limbs_max]; // least significant first
    int n;                      // limbs used; the top one is not zero
};

void trim(Big& x)
{
    while (x.n > 0 && x.w[x.n - 1] == 0)
        x.n--;
}

// x = x * m + add.
void mul_add(Big& x, std::uint64_t m, std::uint64_t add)
{
    UInt128 carry = add;
    for (int i = 0; i < x.n; i++) {
        UInt128 t = static_cast<UInt128>(x.w[i]) * m + carry;
        x.w[i] = static_cast<std::uint64_t>(t);
        carry = t >> 64;
    }
    if (carry != 0)
        x.w[x.n++] = static_cast<std::uint64_t>(carry);
}

// The digits after the zeros that lead them.
std::int64_t significant_count(DecimalDigits d)
{
    std::size_t i = 0;
    while (i < d.count && d.digits[i] == '0')
        i++;
    return static_cast<std::int64_t>(d.count - i);
}

Big from_digits(DecimalDigits d)
{
    Big x;
    x.n = 0;
    for (std::size_t i = 0; i < d.count; i++)
        mul_add(x, 10, static_cast<std::uint64_t>(d.digits[i] - '0'));
    trim(x);
    return x;
}

// x * 10^k, nineteen places a step: 10^19 is below 2^64.
void scale_by_ten(Big& x, std::int64_t k)
{
    constexpr std::uint64_t ten_to_19 = 10000000000000000000ULL;
    for (; k >= 19; k -= 19)
        mul_add(x, ten_to_19, 0);
    std::uint64_t p = 1;
    for (; k > 0; k--)
        p *= 10;
    mul_add(x, p, 0);
}

int bit_length(const Big& x)
{
    if (x.n == 0)
        return 0;
    return 64 * x.n - std::countl_zero(x.w[x.n - 1]);
}

void shift_left(Big& x, int bits)
{
    if (x.n == 0 || bits == 0)
        return;
    int limbs = bits / 64;
    int r = bits % 64;
    x.w[x.n + limbs] = 0;
    for (int i = x.n - 1; i >= 0; i--) {
        std::uint64_t v = x.w[i];
        x.w[i + limbs + 1] |= r == 0 ? 0 : v >> (64 - r);
        x.w[i + limbs] = v << r;
    }
    for (int i = 0; i < limbs; i++)
        x.w[i] = 0;
    x.n += limbs + 1;
    trim(x);
}

void shift_right_one(Big& x)
{
    for (int i = 0; i < x.n; i++)
        x.w[i] = (x.w[i] >> 1) | (i + 1 < x.n ? x.w[i + 1] << 63 : 0);
    trim(x);
}

int compare(const Big& a, const Big& b)
{
    if (a.n != b.n)
        return a.n < b.n ? -1 : 1;
    for (int i = a.n - 1; i >= 0; i--)
        if (a.w[i] != b.w[i])
            return a.w[i] < b.w[i] ? -1 : 1;
    return 0;
}

// a = a - b, for b not above a.
void subtract(Big& a, const Big& b)
{
    std::uint64_t borrow = 0;
    for (int i = 0; i < a.n; i++) {
        std::uint64_t bi = i < b.n ? b.w[i] : 0;
        std::uint64_t d = a.w[i] - bi - borrow;
        borrow = (a.w[i] < bi) || (a.w[i] - bi < borrow);
        a.w[i] = d;
    }
    trim(a);
}

// floor(log2(n / d)), for n and d not zero.
int floor_log2(const Big& n, const Big& d)
{
    int k = bit_length(n) - bit_length(d);
    // n / d lies in [2^(k-1), 2^(k+1)): it is 2^k or more when n >= d 2^k.
    Big a = n;
    Big b = d;
    if (k >= 0)
        shift_left(b, k);
    else
        shift_left(a, -k);
    return compare(a, b) >= 0 ? k : k - 1;
}

// floor(n / d) for a quotient below 2^64; n is left holding the remainder.
std::uint64_t divide(Big& n, const Big& d)
{
    Big t = d;
    shift_left(t, 63);
    std::uint64_t q = 0;
    for (int bit = 63; bit >= 0; bit--) {
        if (compare(n, t) >= 0) {
            subtract(n, t);
            q |= std::uint64_t{1} << bit;
        }
        shift_right_one(t);
    }
    return q;
}

// The remainder r against half the divisor d: 2r > d, = d or < d.
int against_half(Big r, const Big& d)
{
    shift_left(r, 1);
    return compare(r, d);
}

} // namespace

bool real_from_ratio(DecimalDigits a, DecimalDigits b, bool negative, Real& out)
{
    Big n = from_digits(a);
    Big d = from_digits(b);
    if (d.n == 0)
        return false;
    std::uint16_t sign = negative ? real_sign_bit : 0;
    // The quotient lies in [10^(order - 2), 10^order).
    std::int64_t order =
        a.exponent + significant_count(a) - (b.exponent + significant_count(b)) + 1;
    if (n.n == 0 || order <= decimal_order_below) {
        out = real_bits(0, sign);
        return true;
    }
    if (order - 2 >= decimal_order_above)
        return false;

    std::int64_t e = a.exponent - b.exponent;
    if (e >= 0)
        scale_by_ten(n, e);
    else
        scale_by_ten(d, -e);

    // The quotient's scale: 64 bits below its leading one, or the smallest
    // subnormal's.
    int top = floor_log2(n, d);
    int u = top - 63 > smallest_unit ? top - 63 : smallest_unit;
    if (u >= 0)
        shift_left(d, u);
    else
        shift_left(n, -u);
    std::uint64_t q = divide(n, d);

    // To nearest, ties to even; 2^64 - 1 rounding up carries into the scale.
    int half = against_half(n, d);
    if (half > 0 || (half == 0 && (q & 1) != 0)) {
        q++;
        if (q == 0) {
            q = real_integer_bit;
            u++;
        }
    }
    int biased = (q & real_integer_bit) != 0 ? u + biased_at_unit_zero : 0;
    if (biased >= real_exponent_bits)
        return false;
    out = real_bits(q, static_cast<std::uint16_t>(biased | sign));
    return true;
}

bool real_round_to_place(Real x, std::int32_t q, std::uint64_t& n)
{
    RealBits bits = real_bits_of(x);
    int biased = bits.sign_exponent & real_exponent_bits;
    // x = significand * 2^u.
    int u = (biased == 0 ? 1 : biased) - biased_at_unit_zero;
    // Both sides must fit, the divisor's shift by 63 included: 10^k is
    // below 2^(4k).
    std::int64_t ten_bits = 4 * static_cast<std::int64_t>(q < 0 ? -q : q);
    std::int64_t room = 64 * (limbs_max - 2);
    std::int64_t num_bits = 64 + (u > 0 ? u : 0) + (q < 0 ? ten_bits : 0);
    std::int64_t den_bits = 64 + (u < 0 ? -u : 0) + (q > 0 ? ten_bits : 0);
    if (num_bits > room || den_bits > room)
        return false;
    Big num;
    num.n = 1;
    num.w[0] = bits.significand;
    trim(num);
    Big den;
    den.n = 1;
    den.w[0] = 1;
    if (u >= 0)
        shift_left(num, u);
    else
        shift_left(den, -u);
    if (q >= 0)
        scale_by_ten(den, q);
    else
        scale_by_ten(num, -static_cast<std::int64_t>(q));
    // Below 2^(difference + 1): divide needs a quotient below 2^64.
    if (bit_length(num) - bit_length(den) > 63)
        return false;
    n = divide(num, den);
    int half = against_half(num, den);
    bool up = half > 0 || (half == 0 && (n & 1) != 0);
    if (up && n == UINT64_MAX)
        return false;
    n += up;
    return true;
}
