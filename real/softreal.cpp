#include "real/softreal.hpp"

#include "real/fpstop.hpp"

namespace {

// Half of the low 64 bits' unit, for rounding them off.
constexpr std::uint64_t half = std::uint64_t{1} << 63;
// The double's unit, the exponent of its smallest subnormal: 2^-1074.
constexpr int double_unit_exponent = double_exponent_min - (double_significand_bits - 1);

SoftReal invalid(unsigned& flags)
{
    flags |= soft_invalid;
    return soft_default_nan;
}

SoftReal quieted(SoftReal x)
{
    return {x.sig | real_quiet_bit, x.se};
}

// A NaN operand's result, as the x87 picks it: a quiet NaN before a
// signalling one, else the larger significand, else the positive one.
SoftReal propagate_nan(SoftReal a, SoftReal b, unsigned& flags)
{
    bool a_nan = soft_is_nan(a);
    bool b_nan = soft_is_nan(b);
    bool a_loud = soft_is_signalling(a);
    bool b_loud = soft_is_signalling(b);
    if (a_loud || b_loud)
        flags |= soft_invalid;
    if (!(a_nan && b_nan))
        return quieted(a_nan ? a : b);
    if (a_loud != b_loud)
        return quieted(a_loud ? b : a);
    if (a.sig != b.sig)
        return quieted(a.sig > b.sig ? a : b);
    return quieted(soft_negative(a) ? b : a);
}

// The significand with its integer bit at 63 and the exponent that goes with
// it, for a finite nonzero value (subnormals and pseudo-denormals included).
struct Unpacked {
    std::uint64_t m;
    int e;
};

Unpacked unpack(SoftReal x)
{
    int lz = std::countl_zero(x.sig);
    return {x.sig << lz, soft_scale(x) - lz};
}

UInt128 shift_right_sticky(UInt128 m, int n)
{
    if (n >= 128)
        return m != 0;
    return (m >> n) | ((m << (128 - n)) != 0);
}

// The result, in r, of a one-operand operation that its operand settles
// alone: a rejected encoding, a NaN, or a zero or an infinity, which gives
// itself.
// False for any other x.
bool unary_special(SoftReal x, SoftReal& r, unsigned& flags)
{
    if (soft_is_rejected(x))
        r = invalid(flags);
    else if (soft_is_nan(x))
        r = propagate_nan(x, x, flags);
    else if (x.sig == 0 || soft_is_inf(x))
        r = x;
    else
        return false;
    return true;
}

// Square root of X in [2^126, 2^128), rounded down, and the remainder.
void isqrt(UInt128 x, std::uint64_t& root, UInt128& rem)
{
    UInt128 r = 0;
    UInt128 bit = static_cast<UInt128>(1) << 126;
    while (bit != 0) {
        if (x >= r + bit) {
            x -= r + bit;
            r = (r >> 1) + bit;
        } else {
            r >>= 1;
        }
        bit >>= 2;
    }
    root = static_cast<std::uint64_t>(r);
    rem = x;
}

} // namespace

SoftReal soft_round_tiny(bool negative, int e, UInt128 m, unsigned& flags)
{
    // The x87 detects tininess after rounding: a value that rounds up to the
    // smallest normal in 64 bits is not tiny, though it is below it.
    std::uint64_t hi = static_cast<std::uint64_t>(m >> 64);
    std::uint64_t lo = static_cast<std::uint64_t>(m);
    bool tiny = !(e == 0 && hi == ~0ull && lo >= half);
    m = shift_right_sticky(m, 1 - e);
    hi = static_cast<std::uint64_t>(m >> 64);
    lo = static_cast<std::uint64_t>(m);
    if (lo != 0) {
        flags |= soft_inexact;
        if (tiny)
            flags |= soft_underflow;
        if (lo > half || (lo == half && (hi & 1)))
            hi++;
    }
    // A carry into the integer bit gives the smallest normal, exponent 1.
    return soft_pack(negative, static_cast<int>(hi >> 63), hi);
}

SoftReal soft_special(SoftReal a, SoftReal b, char op, unsigned& flags)
{
    if (soft_is_rejected(a) || soft_is_rejected(b))
        return invalid(flags);
    if (soft_is_nan(a) || soft_is_nan(b))
        return propagate_nan(a, b, flags);
    bool a_inf = soft_is_inf(a);
    bool b_inf = soft_is_inf(b);
    bool negative_b = soft_negative(b) != (op == '-');
    bool product_negative = soft_negative(a) != soft_negative(b);
    switch (op) {
    case '+':
    case '-':
        if (a_inf && b_inf && soft_negative(a) != negative_b)
            return invalid(flags);
        return a_inf ? a : soft_signed_inf(negative_b);
    case '*':
        if ((!a_inf && a.sig == 0) || (!b_inf && b.sig == 0))
            return invalid(flags);
        return soft_signed_inf(product_negative);
    default:
        if (a_inf && b_inf)
            return invalid(flags);
        return a_inf ? soft_signed_inf(product_negative) : soft_signed_zero(product_negative);
    }
}

SoftReal soft_div(SoftReal a, SoftReal b, unsigned& flags)
{
    if (soft_is_special(a) || soft_is_special(b))
        return soft_special(a, b, '/', flags);
    bool negative = soft_negative(a) != soft_negative(b);
    if (b.sig == 0) {
        if (a.sig == 0)
            return invalid(flags);
        flags |= soft_divbyzero;
        return soft_signed_inf(negative);
    }
    if (a.sig == 0)
        return soft_signed_zero(negative);
    Unpacked x = unpack(a);
    Unpacked y = unpack(b);
    // 64 or 65 quotient bits, then one more and a sticky bit from the
    // remainder: enough to round, at any depth of underflow.
    UInt128 n = static_cast<UInt128>(x.m) << 64;
    UInt128 q = n / y.m;
    UInt128 r = (n % y.m) << 1;
    unsigned round = r >= y.m;
    if (round)
        r -= y.m;
    UInt128 m = (q << 2) | (round << 1) | (r != 0);
    return soft_round_pack(negative, x.e - y.e + real_bias + 61, m, flags);
}

SoftReal soft_sqrt(SoftReal x, unsigned& flags)
{
    if (soft_is_inf(x) && soft_negative(x))
        return invalid(flags);
    SoftReal r;
    if (unary_special(x, r, flags))
        return r;
    if (soft_negative(x))
        return invalid(flags);
    Unpacked u = unpack(x);
    // x = m 2^(p - 63); take X = m 2^k with p - 63 - k even, X in [2^126, 2^128).
    int p = u.e - real_bias;
    int k = ((p - 63) & 1) ? 63 : 64;
    std::uint64_t s;
    UInt128 rem;
    isqrt(static_cast<UInt128>(u.m) << k, s, rem);
    // A root is never halfway: round up when X > (s + 1/2)^2, i.e. rem > s.
    if (rem != 0) {
        flags |= soft_inexact;
        if (rem > s)
            s++;
    }
    int e = (p - 63 - k) / 2 + 63 + real_bias;
    return {s, static_cast<std::uint16_t>(e)};
}

SoftReal soft_floor(SoftReal x, unsigned& flags)
{
    SoftReal r;
    if (unary_special(x, r, flags))
        return r;
    bool negative = soft_negative(x);
    int p = soft_scale(x) - real_bias;
    if (p >= 63)
        return x;
    if (p < 0)
        return negative ? soft_from_int(-1) : soft_signed_zero(false);
    std::uint64_t unit = 1ull << (63 - p);
    std::uint64_t fraction = x.sig & (unit - 1);
    if (fraction == 0)
        return x;
    std::uint64_t sig = x.sig - fraction;
    int e = soft_exp(x);
    if (negative) {
        sig += unit;
        if (sig == 0) {
            sig = real_integer_bit;
            e++;
        }
    }
    return {sig, static_cast<std::uint16_t>((x.se & real_sign_bit) | e)};
}

SoftReal soft_round_to_double(SoftReal x, unsigned& flags)
{
    // A NaN keeps the top 52 bits of its fraction, quieted; no other value
    // settled here has a bit below them.
    SoftReal r;
    if (unary_special(x, r, flags))
        return {r.sig & ~((std::uint64_t{1} << double_dropped_bits) - 1), r.se};
    bool negative = soft_negative(x);
    Unpacked u = unpack(x);
    // x = m 2^(p - 63). A double keeps 53 bits down to 2^-1022, then down to
    // the unit 2^-1074: `shift` is the number of m's bits that go. Tininess
    // is told after rounding, as the x87 tells it.
    int p = u.e - real_bias;
    bool tiny = p < double_exponent_min &&
                !(p == double_exponent_min - 1 &&
                  round_off_bits(u.m, double_dropped_bits) >> double_significand_bits != 0);
    int shift = tiny ? double_unit_exponent + 63 - p : double_dropped_bits;
    std::uint64_t keep;
    bool inexact;
    if (shift > 64) {
        keep = 0;
        inexact = true;
    } else if (shift == 64) {
        keep = u.m > half;
        inexact = true;
    } else {
        keep = round_off_bits(u.m, shift);
        inexact = (u.m & ((std::uint64_t{1} << shift) - 1)) != 0;
    }
    if (inexact) {
        flags |= soft_inexact;
        if (tiny)
            flags |= soft_underflow;
    }
    if (p > double_exponent_max ||
        (p == double_exponent_max && keep >> double_significand_bits != 0)) {
        flags |= soft_overflow | soft_inexact;
        return soft_signed_inf(negative);
    }
    if (keep == 0)
        return soft_signed_zero(negative);
    // keep 2^(p - 63 + shift), widened back exactly.
    int lz = std::countl_zero(keep);
    int e = p - 63 + shift - lz + 63 + real_bias;
    return soft_pack(negative, e, keep << lz);
}

double soft_to_double(SoftReal x)
{
    std::uint64_t sign = static_cast<std::uint64_t>(soft_negative(x)) << 63;
    int e = soft_exp(x);
    std::uint64_t bits = 0;
    if (e == real_exponent_bits) {
        bits = (std::uint64_t{0x7FF} << 52) | ((x.sig & ~real_integer_bit) >> double_dropped_bits);
    } else if (x.sig != 0) {
        int lz = std::countl_zero(x.sig);
        int p = soft_scale(x) - real_bias - lz; // x = (sig << lz) 2^(p - 63)
        std::uint64_t m = x.sig << lz;
        if (p >= double_exponent_min)
            bits = (static_cast<std::uint64_t>(p + 1023) << 52) |
                   ((m >> double_dropped_bits) & ((std::uint64_t{1} << 52) - 1));
        else // a subnormal: the significand in units of 2^-1074
            bits = m >> (double_unit_exponent - (p - 63));
    }
    return bits_as<double>(sign | bits);
}

SoftReal soft_of_double(double d)
{
    std::uint64_t bits = bits_as<std::uint64_t>(d);
    bool negative = (bits >> 63) != 0;
    int e = static_cast<int>((bits >> 52) & 0x7FF);
    std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    if (e == 0x7FF)
        return soft_pack(negative, real_exponent_bits,
                         real_integer_bit | (fraction << double_dropped_bits));
    if (e != 0)
        return soft_pack(negative, e - 1023 + real_bias,
                         real_integer_bit | (fraction << double_dropped_bits));
    if (fraction == 0)
        return soft_signed_zero(negative);
    int lz = std::countl_zero(fraction);
    // fraction 2^-1074 = (fraction << lz) 2^(-1074 - lz), top bit at 63.
    return soft_pack(negative, double_unit_exponent - lz + 63 + real_bias, fraction << lz);
}

void soft_stop(unsigned flags)
{
    if (flags & soft_invalid)
        fp_stop(FpFault::domain);
    if (flags & soft_divbyzero)
        fp_stop(FpFault::divide_by_zero);
    fp_stop(FpFault::overflow);
}
