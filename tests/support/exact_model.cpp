/*
 * Computes with floating-point values exactly, on integers of any length, to give the correctly
 * rounded results that other arithmetic can be held to. A value is a sign, a magnitude in 32-bit
 * words with the lowest first, and a power of two. exact_of takes a Real apart, the exact
 * operations combine such values without losing a bit, and the round functions go through
 * round_to, which rounds once, ties to even. Magnitudes are kept without zero words at the top,
 * and zero is the empty vector; comparisons and bit lengths depend on this.
 */
#include "support/exact_model.hpp"

#include <algorithm>
#include <bit>

#include "support/real_literal.hpp"

namespace
{

using Digits = std::vector<uint32_t>;

// Restores the one form a magnitude may have. With a zero word left on top, compare_digits would
// take the longer vector for the larger number.
void trim(Digits& d)
{
    while (!d.empty() && d.back() == 0)
        d.pop_back();
}

// Both must be trimmed: then more words means a larger number, and at equal length the highest
// word that differs decides.
int compare_digits(const Digits& a, const Digits& b)
{
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    for (size_t i = a.size(); i-- > 0;)
        if (a[i] != b[i])
            return a[i] < b[i] ? -1 : 1;
    return 0;
}

Digits add_digits(const Digits& a, const Digits& b)
{
    // One word more than the longer operand takes the last carry; trim drops it when there was
    // none.
    Digits sum(std::max(a.size(), b.size()) + 1, 0);
    uint64_t carry = 0;
    for (size_t i = 0; i < sum.size(); i++) {
        uint64_t t = carry + (i < a.size() ? a[i] : 0) + (i < b.size() ? b[i] : 0);
        sum[i] = static_cast<uint32_t>(t);
        carry = t >> 32;
    }
    trim(sum);
    return sum;
}

// a - b for a >= b.
Digits sub_digits(const Digits& a, const Digits& b)
{
    Digits diff = a;
    int64_t borrow = 0;
    for (size_t i = 0; i < diff.size(); i++) {
        // t is at least -2^32, from 0 - 1 - (2^32 - 1), so adding 2^32 once always brings it back
        // into a word.
        int64_t t = static_cast<int64_t>(diff[i]) - borrow - (i < b.size() ? b[i] : 0);
        borrow = t < 0 ? 1 : 0;
        diff[i] = static_cast<uint32_t>(t + (borrow << 32));
    }
    trim(diff);
    return diff;
}

Digits mul_digits(const Digits& a, const Digits& b)
{
    Digits p(a.size() + b.size(), 0);
    for (size_t i = 0; i < a.size(); i++) {
        uint64_t carry = 0;
        for (size_t j = 0; j < b.size(); j++) {
            // This cannot overflow: (2^32 - 1)^2 + 2 * (2^32 - 1) is exactly 2^64 - 1.
            uint64_t t = uint64_t{a[i]} * b[j] + p[i + j] + carry;
            p[i + j] = static_cast<uint32_t>(t);
            carry = t >> 32;
        }
        // No earlier row has reached this word, so the carry is stored and not added.
        p[i + b.size()] = static_cast<uint32_t>(carry);
    }
    trim(p);
    return p;
}

Digits shift_left(const Digits& a, int32_t n)
{
    if (a.empty())
        return a;
    Digits r(static_cast<size_t>(n / 32), 0);
    uint32_t carry = 0;
    int bits = n % 32;
    for (uint32_t d : a) {
        // Whole words are handled apart because shifting a 32-bit word by 32 is undefined. A shift
        // by 35 puts one zero word below and moves the rest by 3 bits.
        r.push_back(bits == 0 ? d : (d << bits) | carry);
        carry = bits == 0 ? 0 : d >> (32 - bits);
    }
    r.push_back(carry);
    trim(r);
    return r;
}

// The position of the highest set bit plus one, so {0, 1}, which is 2^32, gives 33. The top word
// must not be zero.
int32_t bit_length(const Digits& a)
{
    if (a.empty())
        return 0;
    int32_t top = 0;
    for (uint32_t d = a.back(); d != 0; d >>= 1)
        top++;
    return static_cast<int32_t>(32 * (a.size() - 1)) + top;
}

// Positions above the top read as 0, so callers need not check the length; n must not be negative.
bool bit_at(const Digits& a, int32_t n)
{
    size_t i = static_cast<size_t>(n / 32);
    return i < a.size() && ((a[i] >> (n % 32)) & 1) != 0;
}

// The bits of a below position n, compared with half of 2^n: -1, 0 or 1.
int low_bits_against_half(const Digits& a, int32_t n)
{
    // Bit n - 1 is the half itself, so n must be at least 1. For n = 3, the low bits 011 are below
    // half, 100 is the tie and 101 is above it.
    if (!bit_at(a, n - 1))
        return -1;
    for (int32_t k = 0; k < n - 1; k++)
        if (bit_at(a, k))
            return 1;
    return 0;
}

// The bits below n are dropped, so round_to has to look at them in the unshifted number. The
// result grows only for a set bit and therefore needs no trim.
Digits shift_right(const Digits& a, int32_t n)
{
    Digits r;
    for (int32_t k = n; k < bit_length(a); k++) {
        if (bit_at(a, k)) {
            size_t i = static_cast<size_t>((k - n) / 32);
            if (r.size() <= i)
                r.resize(i + 1, 0);
            r[i] |= uint32_t{1} << ((k - n) % 32);
        }
    }
    return r;
}

// Takes the two lowest words. round_to calls it once the magnitude is down to at most 64 bits.
uint64_t to_u64(const Digits& a)
{
    uint64_t v = 0;
    for (size_t i = std::min<size_t>(a.size(), 2); i-- > 0;)
        v = (v << 32) | a[i];
    return v;
}

// Long division, a bit at a time: quotient and whether a remainder is left.
Digits divide(const Digits& a, const Digits& b, bool& inexact)
{
    // With b not zero, r is below b before each step, so after doubling one subtraction is enough.
    // 7 / 2 runs through r = 1, 1, 1 and q = 0, 1, 3, and the remainder 1 sets inexact.
    Digits q, r;
    for (int32_t k = bit_length(a); k-- > 0;) {
        r = shift_left(r, 1);
        if (bit_at(a, k))
            r = add_digits(r, {1});
        q = shift_left(q, 1);
        if (compare_digits(r, b) >= 0) {
            r = sub_digits(r, b);
            q = add_digits(q, {1});
        }
    }
    inexact = !r.empty();
    return q;
}

// The largest r with r^2 <= a, a bit at a time.
Digits integer_root(const Digits& a, bool& inexact)
{
    Digits r;
    // The root of a number of L bits has no bit above L / 2, so the trial starts there. For 10,
    // with L = 4, adding 4 is too much, 2 stays and 1 stays: the root is 3, inexact because 9 is
    // not 10.
    for (int32_t k = bit_length(a) / 2 + 1; k-- > 0;) {
        Digits t = add_digits(r, shift_left({1}, k));
        if (compare_digits(mul_digits(t, t), a) <= 0)
            r = t;
    }
    inexact = compare_digits(mul_digits(r, r), a) != 0;
    return r;
}

constexpr int32_t extended_bias = 16383;

// (-1)^sign * kept * 2^last in the extended format, kept of at most 64 bits
// (0 gives a zero of that sign), the value normal or a subnormal whose last
// bit is 2^-16445.
Real real_of_parts(std::uint16_t sign, uint64_t kept, int32_t last)
{
    // top is the highest set bit of kept, which a normal value needs at bit 63. With kept = 3 and
    // last = 0, top is 1, the exponent field is 16384 and the significand is 3 << 62, which is 3
    // again.
    int32_t top = 63 - std::countl_zero(kept);
    int32_t biased = last + top + extended_bias;
    if (biased < 1)
        return real_bits(kept << (last + 16445), sign);
    return real_bits(kept << (63 - top), static_cast<std::uint16_t>(sign | biased));
}

// The value magnitude * 2^exponent (and a little more when sticky) rounded
// to `precision` significant bits with the given smallest exponent of a
// last bit, ties to even.
Real round_to(bool negative, const Digits& m, int32_t exponent, bool sticky, int32_t precision,
              int32_t least_exponent)
{
    const std::uint16_t sign = negative ? 0x8000 : 0;
    if (m.empty())
        return real_bits(0, sign);
    // last is the power of two of the result's lowest bit: `precision` bits from the top, but
    // never below least_exponent, which is how subnormals lose precision. 66 bits at exponent 0
    // rounded to 64 give last = 2, and the low two bits decide.
    int32_t last = std::max(exponent + bit_length(m) - precision, least_exponent);
    Digits kept = m;
    if (last > exponent) {
        int32_t n = last - exponent;
        kept = shift_right(m, n);
        int half = low_bits_against_half(m, n);
        // An apparent tie with sticky set lies just above half and goes up; a true tie goes up
        // only from an odd number.
        if (half > 0 || (half == 0 && (sticky || bit_at(kept, 0))))
            kept = add_digits(kept, {1});
    } else {
        last = exponent;
    }
    // A carry into a new top bit leaves a power of two: one bit fewer, exactly.
    if (bit_length(kept) > precision) {
        kept = shift_right(kept, 1);
        last++;
    }
    return real_of_parts(sign, to_u64(kept), last);
}

constexpr int32_t extended_bits = 64;
// The last bit of the smallest subnormal: 1 - 16383 - 63 here, and 1 - 1023 - 52 for double below.
constexpr int32_t extended_least = -16445;
constexpr int32_t double_bits = 53;
constexpr int32_t double_least = -1074;

Exact make(bool negative, Digits d, int32_t exponent)
{
    Exact e;
    e.negative = negative;
    e.digits = std::move(d);
    e.exponent = exponent;
    return e;
}

// Both magnitudes over the smaller exponent.
void align(const Exact& a, const Exact& b, Digits& ma, Digits& mb, int32_t& exponent)
{
    // The smaller exponent makes both shifts go left, so no bit is lost: 3 * 2^4 beside 1 * 2^1
    // becomes 24 * 2^1.
    exponent = std::min(a.exponent, b.exponent);
    ma = shift_left(a.digits, a.exponent - exponent);
    mb = shift_left(b.digits, b.exponent - exponent);
}

} // namespace

// x must be finite, as an exponent field of all ones is not treated apart. The significand is
// taken as an integer, so 1 becomes 2^63 * 2^-63.
Exact exact_of(Real x)
{
    RealBits b = real_bits_of(x);
    bool negative = (b.sign_exponent & 0x8000) != 0;
    if (b.significand == 0)
        return make(negative, {}, 0);
    // Subnormals have the smallest normal exponent's scale.
    int32_t biased = std::max(b.sign_exponent & 0x7FFF, 1);
    Digits d = {static_cast<uint32_t>(b.significand), static_cast<uint32_t>(b.significand >> 32)};
    trim(d);
    return make(negative, d, biased - extended_bias - 63);
}

Exact exact_neg(const Exact& a)
{
    return make(!a.negative, a.digits, a.exponent);
}

Exact exact_add(const Exact& a, const Exact& b)
{
    Digits ma, mb;
    int32_t exponent = 0;
    align(a, b, ma, mb, exponent);
    trim(ma);
    trim(mb);
    // Like signs include two zeros, so -0 + -0 stays -0.
    if (a.negative == b.negative)
        return make(a.negative, add_digits(ma, mb), exponent);
    int order = compare_digits(ma, mb);
    if (order == 0)
        return make(false, {}, 0); // x + (-x) is +0 when rounding to nearest
    // sub_digits needs the larger magnitude first, and the result takes the sign of that one.
    return order > 0 ? make(a.negative, sub_digits(ma, mb), exponent)
                     : make(b.negative, sub_digits(mb, ma), exponent);
}

Exact exact_sub(const Exact& a, const Exact& b)
{
    return exact_add(a, exact_neg(b));
}

Exact exact_mul(const Exact& a, const Exact& b)
{
    return make(a.negative != b.negative, mul_digits(a.digits, b.digits), a.exponent + b.exponent);
}

Real round_extended(const Exact& a)
{
    return round_to(a.negative, a.digits, a.exponent, false, extended_bits, extended_least);
}

Real round_double(const Exact& a)
{
    return round_to(a.negative, a.digits, a.exponent, false, double_bits, double_least);
}

// b must not be zero. The dividend is scaled until the quotient has at least 66 bits, so round_to
// always has bits to drop and can take the remainder in as sticky.
Real round_quotient(const Exact& a, const Exact& b)
{
    // Enough quotient bits for the rounding and its guard bit.
    int32_t scale = std::max(0, bit_length(b.digits) - bit_length(a.digits) + extended_bits + 2);
    bool inexact = false;
    Digits q = divide(shift_left(a.digits, scale), b.digits, inexact);
    return round_to(a.negative != b.negative, q, a.exponent - b.exponent - scale, inexact,
                    extended_bits, extended_least);
}

Real round_root(const Exact& a)
{
    // An even exponent, and a radicand of enough bits for a 66-bit root.
    int32_t scale = std::max(0, 2 * (extended_bits + 2) - bit_length(a.digits));
    // Only an even exponent can be halved. For 1, held as 2^63 * 2^-63, the scale 68 gives -131
    // and becomes 69; the root of 2^132 is 2^66, at exponent -66.
    if ((a.exponent - scale) % 2 != 0)
        scale++;
    bool inexact = false;
    Digits r = integer_root(shift_left(a.digits, scale), inexact);
    return round_to(false, r, (a.exponent - scale) / 2, inexact, extended_bits, extended_least);
}

// Goes by the sign of the exact difference, so +0 and -0 compare equal.
int exact_compare(const Exact& a, const Exact& b)
{
    Exact d = exact_sub(a, b);
    if (d.digits.empty())
        return 0;
    return d.negative ? -1 : 1;
}
