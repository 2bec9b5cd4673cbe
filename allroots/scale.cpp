/*
 * Reads a value's binary exponent from its bits, scales by powers of two, and builds on both an
 * arithmetic that holds a significand and a separate int32 exponent. Values enter it through
 * wide_of and wide_of_real, products and quotients are normalized again, and a capped conversion
 * brings a result back to Real. Bounds are pushed outward by a small factor and one smallest
 * subnormal.
 */
#include "allroots/scale.hpp"

#include <cstdint>

#include "real/realbits.hpp"

namespace {

// The exponent of the smallest subnormal, and the range of the normal ones.
constexpr int32_t real_unit_exponent = 1 - real_bias - 63;
constexpr int32_t real_exponent_min = 1 - real_bias;
constexpr int32_t real_exponent_max = real_bias;

// The moduli's bounds allow for the rounding of the square, the sum, the
// root and the scaling back: a few units in the 64th bit.
constexpr Real abs_up = real_bits(real_integer_bit | 8, real_bias);     // 1 + 2^-60
constexpr Real abs_down = real_bits(~std::uint64_t{15}, real_bias - 1); // 1 - 2^-60

// Past this, any finite value scaled down is zero.
constexpr int32_t ldexp_floor = -(real_exponent_max - real_unit_exponent + 2);

// Gives |z| / 2^t, with t the exponent of the larger part. For z = 0, t is exponent_of_zero, which
// both callers test so as to return an exact 0.
Real larger_part_scaled(Complex z, int32_t& t)
{
    t = complex_ilogb(z);
    if (t == exponent_of_zero)
        return real_zero;
    Complex s = complex_ldexp(z, -t);
    return real_sqrt(complex_abs_squared(s));
}

// Zero gets exponent 0 whatever e was; otherwise the larger part lands in [1, 2): m = 6 with e = 3
// becomes 1.5 with e = 5.
WideComplex normalized(Complex m, int32_t e)
{
    int32_t t = complex_ilogb(m);
    if (t == exponent_of_zero)
        return {{real_zero, real_zero}, 0};
    return {complex_ldexp(m, -t), e + t};
}

WideReal normalized_real(Real m, int32_t e)
{
    int32_t t = real_ilogb(m);
    if (t == exponent_of_zero)
        return {real_zero, 0};
    return {real_ldexp(m, -t), e + t};
}

} // namespace

int32_t real_ilogb(Real x)
{
    RealBits b = real_bits_of(x);
    if (b.significand == 0)
        return exponent_of_zero;
    int32_t biased = b.sign_exponent & real_exponent_bits;
    // A normal value has top = 63; the smallest subnormal has significand 1, so top = 0 and the
    // result is 1 - 16383 - 63 = -16445.
    int32_t top = 63 - std::countl_zero(b.significand);
    // Subnormals (exponent field 0) have the scale of the smallest normal.
    return (biased == 0 ? 1 : biased) - real_bias - 63 + top;
}

int32_t complex_ilogb(Complex z)
{
    int32_t a = real_ilogb(z.re);
    int32_t b = real_ilogb(z.im);
    return a > b ? a : b;
}

Real real_pow2(int32_t e)
{
    if (e < real_unit_exponent)
        return real_zero;
    if (e < real_exponent_min)
        return real_bits(std::uint64_t{1} << (e - real_unit_exponent), 0);
    return real_bits(real_integer_bit, static_cast<std::uint16_t>(e + real_bias));
}

Real real_ldexp(Real x, int32_t e)
{
    if (e < ldexp_floor)
        return x * real_zero;
    while (e > real_exponent_max) {
        x = x * real_pow2(real_exponent_max);
        e -= real_exponent_max;
    }
    // 2^e alone could be 0 though the result is not: 2^10000 scaled by e = -20000 goes by -16382,
    // then by -3618, to 2^-10000.
    while (e < real_exponent_min) {
        x = x * real_pow2(real_exponent_min);
        e -= real_exponent_min;
    }
    return x * real_pow2(e);
}

Complex complex_ldexp(Complex z, int32_t e)
{
    return {real_ldexp(z.re, e), real_ldexp(z.im, e)};
}

// Among the subnormals the scaling back rounds coarsely: the smallest
// subnormal added or taken away keeps the bounds on their side.
Real complex_abs_upper(Complex z)
{
    int32_t t = 0;
    Real r = larger_part_scaled(z, t);
    if (t == exponent_of_zero)
        return real_zero;
    return real_ldexp(r * abs_up, t) + real_pow2(real_unit_exponent);
}

Real complex_abs_lower(Complex z)
{
    int32_t t = 0;
    Real r = larger_part_scaled(z, t);
    if (t == exponent_of_zero)
        return real_zero;
    Real v = real_ldexp(r * abs_down, t) - real_pow2(real_unit_exponent);
    return v > real_zero ? v : real_zero;
}

WideComplex wide_of(Complex z)
{
    return normalized(z, 0);
}

WideReal wide_of_real(Real x)
{
    return normalized_real(x, 0);
}

WideComplex wide_mul(WideComplex a, WideComplex b)
{
    return normalized(complex_mul(a.m, b.m), a.e + b.e);
}

WideComplex wide_div(WideComplex a, WideComplex b)
{
    // b's larger part is in [1, 2): |b|^2 is in [1, 8).
    Real d = complex_abs_squared(b.m);
    // The quotient is a conj(b) / |b|^2, so only real divisions by d remain.
    Complex t = complex_mul(a.m, {b.m.re, -b.m.im});
    return normalized({t.re / d, t.im / d}, a.e - b.e);
}

WideComplex wide_sub(WideComplex a, WideComplex b)
{
    // A zero carries exponent 0, which must not set the common exponent: aligned to it, a value
    // near 2^-40000 would be scaled away to nothing.
    if (b.m.re == real_zero && b.m.im == real_zero)
        return a;
    if (a.m.re == real_zero && a.m.im == real_zero)
        return {complex_neg(b.m), b.e};
    int32_t e = a.e > b.e ? a.e : b.e;
    Complex x = complex_ldexp(a.m, a.e - e);
    Complex y = complex_ldexp(b.m, b.e - e);
    return normalized(complex_sub(x, y), e);
}

WideReal wide_real_mul(WideReal a, WideReal b)
{
    return normalized_real(a.m * b.m, a.e + b.e);
}

WideReal wide_real_div(WideReal a, WideReal b)
{
    return normalized_real(a.m / b.m, a.e - b.e);
}

Complex wide_value(WideComplex a, int32_t cap)
{
    return complex_ldexp(a.m, a.e < cap ? a.e : cap);
}

Real wide_real_value(WideReal a, int32_t cap)
{
    return real_ldexp(a.m, a.e < cap ? a.e : cap);
}

// x is taken as non-negative: on a negative one the factor would move the result the wrong way.
Real raised(Real x)
{
    return x * (real_one + real_pow2(-50)) + real_pow2(real_unit_exponent);
}

Real lowered(Real x)
{
    return x * (real_one - real_pow2(-50)) - real_pow2(real_unit_exponent);
}

Real radius_value(WideReal r)
{
    if (r.e >= huge_exponent)
        return real_pow2(huge_exponent);
    Real v = wide_real_value(r, huge_exponent);
    // Scaling down into the subnormals may round below the true value, so one smallest subnormal
    // is added; a zero radius stays exactly 0.
    return r.m != real_zero && r.e < real_exponent_min ? v + real_pow2(real_unit_exponent) : v;
}

WideReal wide_scaled(Real x, int32_t e)
{
    WideReal r = wide_of_real(x);
    if (r.m != real_zero)
        r.e += e;
    return r;
}

WideReal wide_raised_sum(WideReal a, WideReal b)
{
    if (a.m == real_zero)
        return b;
    if (b.m == real_zero)
        return a;
    int32_t e = a.e > b.e ? a.e : b.e;
    // A term far below the other can vanish in the alignment or the sum; for non-negative terms
    // the raise by 2^-50 covers that loss.
    WideReal r = wide_of_real(raised(real_ldexp(a.m, a.e - e) + real_ldexp(b.m, b.e - e)));
    if (r.m != real_zero)
        r.e += e;
    return r;
}
