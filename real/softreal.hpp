#pragma once

// The 80-bit extended format in software.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "real/realbits.hpp"
#include "real/softflags.hpp"

// Bit for bit with the x87 under 64-bit precision control and rounding to
// nearest (ties to even): a 64-bit significand with an explicit integer bit,
// then the sign (bit 15 of se) and a 15-bit exponent biased by 16383. On
// x86-64 its first ten bytes are those of a long double.
//
// Results are always canonical. Operands the x87 does not accept — a nonzero
// exponent with the integer bit clear (unnormals, pseudo-infinities and
// pseudo-NaNs) — are invalid operands, as on the x87: the operation raises
// invalid and gives the default NaN. A pseudo-denormal (exponent 0, integer
// bit set) is read as the value it denotes, as the x87 reads it.
//
// The soft_ cores report what happened as flag bits ORed into flags
// (soft_invalid, soft_divbyzero, soft_overflow, soft_underflow, soft_inexact:
// real/softflags.hpp), as the x87 sets them with every exception masked;
// their results are the x87's masked results. The operators below stop the program where the x87's
// traps would.
//
// A value is made from its two fields only: with a plain aggregate, brace
// elision would read Complex{1, 0} as the bits {sig 1, se 0}, a subnormal,
// where the hardware build reads the number 1.
struct SoftReal {
    std::uint64_t sig;
    std::uint16_t se;

    SoftReal() = default;
    constexpr SoftReal(std::uint64_t sig_bits, std::uint16_t se_bits) : sig(sig_bits), se(se_bits)
    {
    }
};
static_assert(std::is_trivially_copyable_v<SoftReal> && std::is_standard_layout_v<SoftReal>);
static_assert(offsetof(SoftReal, sig) == 0 && offsetof(SoftReal, se) == 8);

// The x87's answer to an invalid operation that has no NaN operand.
constexpr SoftReal soft_default_nan = {real_integer_bit | real_quiet_bit,
                                       real_sign_bit | real_exponent_bits};

SoftReal soft_div(SoftReal a, SoftReal b, unsigned& flags);
SoftReal soft_sqrt(SoftReal x, unsigned& flags);
// Rounds towards minus infinity to an integer. As C's floor, it raises no
// inexact; only a signalling NaN or a rejected encoding raises invalid.
SoftReal soft_floor(SoftReal x, unsigned& flags);
// x rounded to a 64-bit double (53 bits, the double's exponent range and
// subnormals, ties to even; ±inf with overflow from 2^1024 - 2^970 on) and
// widened back, as an x87 store to a double and its reload do it.
SoftReal soft_round_to_double(SoftReal x, unsigned& flags);

// The double a value that soft_round_to_double gave denotes, and a double
// widened exactly (NaNs keep their payload's top bits, as the x87 keeps them).
double soft_to_double(SoftReal x);
SoftReal soft_of_double(double d);

// Binary operations where an operand is a NaN, an infinity or an encoding the
// x87 rejects; op is '+', '-', '*' or '/'.
SoftReal soft_special(SoftReal a, SoftReal b, char op, unsigned& flags);
// Rounding of a result below the smallest normal: gradual underflow.
SoftReal soft_round_tiny(bool negative, int e, UInt128 m, unsigned& flags);
[[noreturn]] void soft_stop(unsigned flags);

inline int soft_exp(SoftReal x)
{
    return x.se & real_exponent_bits;
}

inline bool soft_negative(SoftReal x)
{
    return x.se >> 15;
}

// Unnormals, pseudo-infinities and pseudo-NaNs: a nonzero exponent without
// the integer bit, the encodings the x87 rejects.
inline bool soft_is_rejected(SoftReal x)
{
    return soft_exp(x) != 0 && !(x.sig & real_integer_bit);
}

// True for NaNs, infinities and the encodings the x87 rejects: what the
// arithmetic on finite values does not handle.
inline bool soft_is_special(SoftReal x)
{
    return soft_exp(x) == real_exponent_bits || soft_is_rejected(x);
}

inline bool soft_is_nan(SoftReal x)
{
    return soft_exp(x) == real_exponent_bits && (x.sig << 1) != 0;
}

inline bool soft_is_signalling(SoftReal x)
{
    return soft_is_nan(x) && (x.sig & real_integer_bit) && !(x.sig & real_quiet_bit);
}

inline bool soft_is_inf(SoftReal x)
{
    return soft_exp(x) == real_exponent_bits && x.sig == real_integer_bit;
}

// The value of the given sign, biased exponent (0 to real_exponent_bits) and
// significand.
constexpr SoftReal soft_pack(bool negative, int e, std::uint64_t sig)
{
    return {sig, static_cast<std::uint16_t>((negative ? real_sign_bit : 0) | e)};
}

constexpr SoftReal soft_signed_zero(bool negative)
{
    return soft_pack(negative, 0, 0);
}

constexpr SoftReal soft_signed_inf(bool negative)
{
    return soft_pack(negative, real_exponent_bits, real_integer_bit);
}

// The exponent that scales the significand: subnormals and pseudo-denormals
// (exponent 0) have the scale of the smallest normal exponent, 1.
inline int soft_scale(SoftReal x)
{
    int e = soft_exp(x);
    return e == 0 ? 1 : e;
}

// Rounds m · 2^(e - bias - 127), m nonzero, to the format. With m's top bit at
// 127 the value lies in [2^(e - bias), 2^(e - bias + 1)). Branch-free where
// the branch would follow the data: the rounding direction is a coin toss.
[[gnu::always_inline]] inline SoftReal soft_round_pack(bool negative, int e, UInt128 m,
                                                       unsigned& flags)
{
    std::uint64_t top = static_cast<std::uint64_t>(m >> 64);
    int lz = std::countl_zero(top);
    if (top == 0) [[unlikely]]
        lz += std::countl_zero(static_cast<std::uint64_t>(m));
    m <<= lz;
    e -= lz;
    if (e <= 0) [[unlikely]]
        return soft_round_tiny(negative, e, m, flags);
    std::uint64_t hi = static_cast<std::uint64_t>(m >> 64);
    std::uint64_t lo = static_cast<std::uint64_t>(m);
    flags |= lo != 0 ? soft_inexact : 0;
    // Ties to even: just under a half, plus the last kept bit, carries into
    // hi exactly when the value rounds up.
    std::uint64_t rounded =
        static_cast<std::uint64_t>((m + (real_integer_bit - 1 + (hi & 1))) >> 64);
    if (rounded < hi) [[unlikely]] {
        // All ones rounded up: the next power of two.
        rounded = real_integer_bit;
        e++;
    }
    if (e >= real_exponent_bits) [[unlikely]] {
        flags |= soft_overflow | soft_inexact;
        return soft_signed_inf(negative);
    }
    return soft_pack(negative, e, rounded);
}

// a + b for finite a and b, where b's sign is taken as negative_b.
[[gnu::always_inline]] inline SoftReal soft_add_finite(SoftReal a, SoftReal b, bool negative_b,
                                                       unsigned& flags)
{
    bool negative_a = soft_negative(a);
    int ea = soft_scale(a);
    int eb = soft_scale(b);
    // Order by magnitude, |a| >= |b|; below the integer bit only subnormals
    // share the smallest scale, so (scale, significand) orders magnitudes.
    bool swap = eb > ea || (eb == ea && b.sig > a.sig);
    int e = swap ? eb : ea;
    int d = swap ? eb - ea : ea - eb;
    std::uint64_t ma = swap ? b.sig : a.sig;
    std::uint64_t mb = swap ? a.sig : b.sig;
    bool negative = swap ? negative_b : negative_a;
    if (ma == 0) [[unlikely]]
        return soft_signed_zero(negative_a && negative_b);
    // The larger significand at bits 126..63, the smaller aligned below it;
    // past 63 places the bits shifted out survive as a sticky bit, which is
    // enough to round.
    UInt128 big = static_cast<UInt128>(ma) << 63;
    UInt128 small;
    if (d < 64) [[likely]]
        small = static_cast<UInt128>(mb) << (63 - d);
    else if (d < 127)
        small = (mb >> (d - 63)) | ((mb << (127 - d)) != 0);
    else
        small = mb != 0;
    UInt128 m = negative_a != negative_b ? big - small : big + small;
    // Exact cancellation gives +0 when rounding to nearest.
    if (m == 0) [[unlikely]]
        return soft_signed_zero(false);
    return soft_round_pack(negative, e + 1, m, flags);
}

[[gnu::always_inline]] inline SoftReal soft_add(SoftReal a, SoftReal b, unsigned& flags)
{
    if (soft_is_special(a) || soft_is_special(b))
        return soft_special(a, b, '+', flags);
    return soft_add_finite(a, b, soft_negative(b), flags);
}

[[gnu::always_inline]] inline SoftReal soft_sub(SoftReal a, SoftReal b, unsigned& flags)
{
    if (soft_is_special(a) || soft_is_special(b))
        return soft_special(a, b, '-', flags);
    return soft_add_finite(a, b, !soft_negative(b), flags);
}

[[gnu::always_inline]] inline SoftReal soft_mul(SoftReal a, SoftReal b, unsigned& flags)
{
    if (soft_is_special(a) || soft_is_special(b))
        return soft_special(a, b, '*', flags);
    bool negative = soft_negative(a) != soft_negative(b);
    if (a.sig == 0 || b.sig == 0)
        return soft_signed_zero(negative);
    UInt128 m = static_cast<UInt128>(a.sig) * b.sig;
    return soft_round_pack(negative, soft_scale(a) + soft_scale(b) - real_bias + 1, m, flags);
}

constexpr SoftReal soft_neg(SoftReal x)
{
    return {x.sig, static_cast<std::uint16_t>(x.se ^ real_sign_bit)};
}

constexpr SoftReal soft_fabs(SoftReal x)
{
    return {x.sig, static_cast<std::uint16_t>(x.se & real_exponent_bits)};
}

// Exact: every 64-bit integer fits the 64-bit significand.
constexpr SoftReal soft_from_int(std::int64_t n)
{
    if (n == 0)
        return {0, 0};
    std::uint64_t mag = n < 0 ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
    int lz = std::countl_zero(mag);
    return soft_pack(n < 0, real_bias + 63 - lz, mag << lz);
}

// An operand the comparisons cannot order: a NaN or an encoding the x87
// rejects. Signalling NaNs and rejected encodings raise invalid even for the
// quiet comparisons.
inline bool soft_unordered(SoftReal a, SoftReal b, bool quiet, unsigned& flags)
{
    bool a_nan = soft_is_special(a) && !soft_is_inf(a);
    bool b_nan = soft_is_special(b) && !soft_is_inf(b);
    if (!a_nan && !b_nan)
        return false;
    bool a_loud = soft_is_rejected(a) || soft_is_signalling(a);
    bool b_loud = soft_is_rejected(b) || soft_is_signalling(b);
    if (!quiet || a_loud || b_loud)
        flags |= soft_invalid;
    return true;
}

// -1, 0 or 1 as a is below, equal to or above b; both are ordered values.
inline int soft_order(SoftReal a, SoftReal b)
{
    // Magnitudes as (scale, significand); zeros of either sign are equal.
    auto magnitude = [](SoftReal x) {
        return x.sig == 0 ? 0 : (static_cast<UInt128>(soft_scale(x)) << 64) | x.sig;
    };
    UInt128 ma = magnitude(a);
    UInt128 mb = magnitude(b);
    if (ma == 0 && mb == 0)
        return 0;
    if (soft_negative(a) != soft_negative(b))
        return soft_negative(a) ? -1 : 1;
    int c = (ma > mb) - (ma < mb);
    return soft_negative(a) ? -c : c;
}

// == and != are quiet comparisons; <, <=, > and >= signal on any NaN.
inline bool soft_eq(SoftReal a, SoftReal b, unsigned& flags)
{
    return !soft_unordered(a, b, true, flags) && soft_order(a, b) == 0;
}

inline bool soft_lt(SoftReal a, SoftReal b, unsigned& flags)
{
    return !soft_unordered(a, b, false, flags) && soft_order(a, b) < 0;
}

inline bool soft_le(SoftReal a, SoftReal b, unsigned& flags)
{
    return !soft_unordered(a, b, false, flags) && soft_order(a, b) <= 0;
}

// Stops the program as the x87's traps do: on invalid, divide by zero and
// overflow. Underflow and inexact go on silently.
[[gnu::always_inline]] inline void soft_check(unsigned flags)
{
    if (flags & (soft_invalid | soft_divbyzero | soft_overflow))
        soft_stop(flags);
}

// op(args..., flags), stopping where the hardware would trap.
template <auto op, class... Args>
[[gnu::always_inline]] inline auto soft_checked(Args... args)
{
    unsigned flags = 0;
    auto r = op(args..., flags);
    soft_check(flags);
    return r;
}

[[gnu::always_inline]] inline SoftReal operator+(SoftReal a, SoftReal b)
{
    return soft_checked<soft_add>(a, b);
}

[[gnu::always_inline]] inline SoftReal operator-(SoftReal a, SoftReal b)
{
    return soft_checked<soft_sub>(a, b);
}

[[gnu::always_inline]] inline SoftReal operator*(SoftReal a, SoftReal b)
{
    return soft_checked<soft_mul>(a, b);
}

inline SoftReal operator/(SoftReal a, SoftReal b)
{
    return soft_checked<soft_div>(a, b);
}

inline SoftReal operator-(SoftReal x)
{
    return soft_neg(x);
}

inline SoftReal& operator+=(SoftReal& a, SoftReal b)
{
    return a = a + b;
}

inline SoftReal& operator-=(SoftReal& a, SoftReal b)
{
    return a = a - b;
}

inline SoftReal& operator*=(SoftReal& a, SoftReal b)
{
    return a = a * b;
}

inline SoftReal& operator/=(SoftReal& a, SoftReal b)
{
    return a = a / b;
}

inline bool operator==(SoftReal a, SoftReal b)
{
    return soft_checked<soft_eq>(a, b);
}

inline bool operator!=(SoftReal a, SoftReal b)
{
    return !(a == b);
}

inline bool operator<(SoftReal a, SoftReal b)
{
    return soft_checked<soft_lt>(a, b);
}

inline bool operator<=(SoftReal a, SoftReal b)
{
    return soft_checked<soft_le>(a, b);
}

inline bool operator>(SoftReal a, SoftReal b)
{
    return b < a;
}

inline bool operator>=(SoftReal a, SoftReal b)
{
    return b <= a;
}
