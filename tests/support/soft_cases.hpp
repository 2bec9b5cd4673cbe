/*
 * Supplies bit patterns of the extended format, each a sign-and-exponent word with a 64-bit
 * significand whose integer bit is explicit. The fixed table pins down boundary situations by
 * exact bits, while Draw turns one seeded generator into operand pairs with exponents around
 * chosen centres. Its methods all advance that same generator, so adding, dropping or reordering a
 * draw changes the operands that follow.
 */
#pragma once

// The software type's operands for the tests that run every operation on
// them: edge cases where rounding, range and special values are decided,
// and pairs drawn from a seed, the same stream on every machine.

#include <cstdint>
#include <random>

#include "real/softreal.hpp"

// The integer bit alone, the significand of 1.0. The lowest bit is then worth 2^-63, so one | 1
// under e1 is 1 + 2^-63.
inline constexpr std::uint64_t one = 1ull << 63;
inline constexpr std::uint64_t ones = ~0ull;
// Or-ed into the exponent word as its top bit: neg | e1 is 0xBFFF, the word of -1.0.
inline constexpr std::uint16_t neg = 0x8000;
// Biased exponents: 1.0 is 0x3FFF; the largest finite exponent is 0x7FFE.
inline constexpr std::uint16_t e1 = 0x3FFF;
// The next exponent, 0x7FFF, holds the infinities and NaNs.
inline constexpr std::uint16_t emax = 0x7FFE;

// Takes the exponent word first, though SoftReal keeps the significand first. For example,
// pattern(e1 - 64, one) is 2^-64, half the last place of 1.0. Added to pattern(e1, one) it is an
// exact tie, and rounding to even keeps one; added to the odd one | 1 it rounds up to one | 2.
inline SoftReal pattern(std::uint16_t se, std::uint64_t sig)
{
    return {sig, se};
}

// An operation of one operand reads just the first it is given, so the rows named for floor,
// square root or double hold their case in a and put 1.0 in b.
struct HardCase {
    const char* name;
    SoftReal a;
    SoftReal b;
};

// Operands where rounding, range and special values are decided at the
// edge. Each row runs through every operation, both ways round.
inline const HardCase hard_cases[] = {
    {"ones", pattern(e1, one), pattern(e1, one)},
    {"tie below even: 1 + 2^-64", pattern(e1, one), pattern(e1 - 64, one)},
    {"tie above odd: (1 + 2^-63) + 2^-64", pattern(e1, one | 1), pattern(e1 - 64, one)},
    {"just past the tie", pattern(e1, one), pattern(e1 - 64, one | 1)},
    {"carry out of the significand", pattern(e1, ones), pattern(e1 - 64, one)},
    {"operands 64 places apart", pattern(e1, one), pattern(e1 - 64, ones)},
    {"operands 65 places apart", pattern(e1, one), pattern(neg | (e1 - 65), one | 1)},
    {"operands 127 places apart", pattern(e1, one), pattern(neg | (e1 - 127), ones)},
    {"operands 200 places apart", pattern(e1, one), pattern(neg | (e1 - 200), one)},
    {"cancellation to one bit", pattern(e1, one | 1), pattern(neg | e1, one)},
    {"cancellation to zero", pattern(e1, 0xDEADBEEFCAFEF00D), pattern(neg | e1, 0xDEADBEEFCAFEF00D)},
    {"cancellation across an exponent", pattern(e1, one), pattern(neg | (e1 - 1), ones)},
    {"signed zeros", pattern(0, 0), pattern(neg, 0)},
    {"negative zeros", pattern(neg, 0), pattern(neg, 0)},
    {"zero and one", pattern(0, 0), pattern(e1, one)},
    {"largest finite", pattern(emax, ones), pattern(emax, ones)},
    {"largest finite and its half ulp", pattern(emax, ones), pattern(emax - 64, one)},
    {"largest finite and under its half ulp", pattern(emax, ones), pattern(emax - 65, ones)},
    {"overflow threshold by one", pattern(emax, ones), pattern(e1, one | 1)},
    {"largest and smallest", pattern(emax, ones), pattern(0, 1)},
    {"smallest normal", pattern(1, one), pattern(e1 - 1, one)},
    {"smallest normal times 1 - 2^-33", pattern(1, one), pattern(e1 - 1, 0xFFFFFFFF80000000)},
    {"rounds up to the smallest normal", pattern(0, 0x7FFFFFFFC0000000), pattern(e1, 0x8000000040000000)},
    {"subnormal tie to even", pattern(1, one | 1), pattern(e1 - 1, one)},
    {"subnormal tie to odd", pattern(1, one | 3), pattern(e1 - 1, one)},
    {"smallest subnormal", pattern(0, 1), pattern(0, 1)},
    {"smallest subnormal halved", pattern(0, 1), pattern(e1 - 1, one)},
    {"smallest subnormal under half", pattern(0, 1), pattern(e1 - 1, ones)},
    {"subnormals of opposite signs", pattern(0, 0x4000000000000001), pattern(neg, 0x4000000000000000)},
    {"largest subnormal and smallest normal", pattern(0, ones >> 1), pattern(1, one)},
    {"subnormal by a large value", pattern(0, 3), pattern(e1 + 100, one | 5)},
    {"pseudo-denormal", pattern(0, one | 7), pattern(e1, one)},
    {"pseudo-denormal against its normal", pattern(0, one), pattern(1, one)},
    {"a third", pattern(e1, one), pattern(e1 + 1, one | (one >> 1))},
    {"quotient of two odd significands", pattern(e1, ones), pattern(e1, one | 1)},
    {"square root of two", pattern(e1 + 1, one), pattern(e1, one)},
    {"square root of an odd exponent", pattern(e1 + 1, ones), pattern(e1, one)},
    {"square root of a subnormal", pattern(0, 1), pattern(e1, one)},
    {"negative square root", pattern(neg | e1, one), pattern(e1, one)},
    {"double: halfway, even below", pattern(e1, one | (1ull << 10)), pattern(e1, one)},
    {"double: halfway, odd below", pattern(e1, one | (3ull << 10)), pattern(e1, one)},
    {"double: just past halfway", pattern(e1, one | (1ull << 10) | 1), pattern(e1, one)},
    {"double: largest", pattern(0x3FFF + 1023, ones << 11), pattern(e1, one)},
    {"double: overflow threshold", pattern(0x3FFF + 1023, ones << 10), pattern(e1, one)},
    {"double: under the overflow threshold", pattern(0x3FFF + 1023, (ones << 10) - 1), pattern(e1, one)},
    {"double: smallest normal", pattern(0x3FFF - 1022, one), pattern(e1, one)},
    {"double: rounds up to the smallest normal", pattern(0x3FFF - 1023, ones), pattern(e1, one)},
    {"double: tie at the smallest normal", pattern(0x3FFF - 1023, ones << 10), pattern(e1, one)},
    {"double: under the tie at the smallest normal", pattern(0x3FFF - 1023, (ones << 10) - 1), pattern(e1, one)},
    {"double: subnormal tie to even", pattern(0x3FFF - 1070, one | (one >> 4)), pattern(e1, one)},
    {"double: smallest subnormal", pattern(0x3FFF - 1074, one), pattern(e1, one)},
    {"double: half the smallest subnormal", pattern(0x3FFF - 1075, one), pattern(e1, one)},
    {"double: over half the smallest subnormal", pattern(0x3FFF - 1075, one | 1), pattern(e1, one)},
    {"double: far below the subnormals", pattern(0x3FFF - 1200, one), pattern(e1, one)},
    {"floor: a half", pattern(neg | (e1 - 1), one), pattern(e1, one)},
    {"floor: largest fraction under 2^63", pattern(e1 + 62, ones), pattern(e1, one)},
    {"floor: integer at 2^63", pattern(neg | (e1 + 63), ones), pattern(e1, one)},
    {"floor: -2^63 + 1/2 carries", pattern(neg | (e1 + 62), ones), pattern(e1, one)},
    {"infinities", pattern(0x7FFF, one), pattern(0xFFFF, one)},
    {"infinity and zero", pattern(0x7FFF, one), pattern(0, 0)},
    {"infinity and a finite value", pattern(0xFFFF, one), pattern(e1, one)},
    {"quiet NaN and a value", pattern(0x7FFF, 0xC000000000000123), pattern(e1, one)},
    {"signalling NaN and a value", pattern(0xFFFF, 0x8000000000000123), pattern(e1, one)},
    {"quiet NaN before a larger signalling one", pattern(0x7FFF, 0xC000000000000001), pattern(0x7FFF, 0xBFFFFFFFFFFFFFFF)},
    {"two quiet NaNs, larger significand", pattern(0x7FFF, 0xC000000000000001), pattern(0xFFFF, 0xC000000000000002)},
    {"two NaNs, same significand", pattern(0xFFFF, 0xC000000000000005), pattern(0x7FFF, 0xC000000000000005)},
    {"two signalling NaNs", pattern(0xFFFF, 0x8000000000000009), pattern(0x7FFF, 0x8000000000000003)},
    {"default NaN", pattern(0xFFFF, 0xC000000000000000), pattern(e1, one)},
    {"unnormal", pattern(e1, one >> 1), pattern(e1, one)},
    {"unnormal and a quiet NaN", pattern(e1, 0), pattern(0x7FFF, 0xC000000000000001)},
    {"pseudo-infinity", pattern(0x7FFF, 0), pattern(e1, one)},
    {"pseudo-NaN", pattern(0xFFFF, 0x4000000000000001), pattern(0, 0)},
};

// Operands built from a seed: random patterns of every kind, and pairs near
// enough in exponent, or near enough to the range's ends, that rounding,
// cancellation and underflow happen often.
struct Draw {
    // The C++ standard fixes this engine's output but not that of the library's distributions, so
    // the draws use plain arithmetic on it.
    std::mt19937_64 bits{20261230};

    std::uint64_t u64() { return bits(); }
    // Uses one draw and gives 0 to n - 1; n must be positive, since zero would divide by zero.
    int below(int n) { return static_cast<int>(bits() % static_cast<unsigned>(n)); }

    // Significands with long runs of ones or zeros make ties and carries.
    std::uint64_t significand()
    {
        // The bits, the choice and the shift are drawn in separate steps, which fixes their order.
        // The integer bit is set in every case.
        std::uint64_t s = u64();
        switch (below(4)) {
        // A shift of 60 leaves the integer bit, a run of zeros and four random bits.
        case 0: return one | (s >> below(64));
        // A shift of 60 gives 0xF below the integer bit, or 0xE when s is odd.
        case 1: return one | ((ones >> below(64)) ^ (s & 1));
        case 2: return one | (s << below(64));
        default: return one | s;
        }
    }

    std::uint16_t exponent_near(int e)
    {
        // The offset runs from -70 to 70, so it can exceed the 64 places of a significand.
        // Clamping keeps the exponent finite: for e = 0x7FFE the offsets 0 to 70 all give 0x7FFE,
        // and for e = 0 those from -70 to 0 all give 0.
        int x = e + below(141) - 70;
        return static_cast<std::uint16_t>(x < 0 ? 0 : (x > 0x7FFE ? 0x7FFE : x));
    }

    SoftReal finite_near(int e)
    {
        std::uint16_t x = exponent_near(e);
        std::uint64_t s = significand();
        // Exponent 0 needs the integer bit clear to be an ordinary subnormal. The shift is 1 to
        // 63, and since the top bit was set, even 63 leaves 1 and not zero.
        if (x == 0)
            s >>= 1 + below(63);
        return pattern(static_cast<std::uint16_t>(x | (below(2) ? neg : 0)), s);
    }

    SoftReal any_pattern()
    {
        // One draw after the other: the order of a call's arguments is the
        // compiler's, and the stream must be the same on every machine.
        std::uint16_t se = static_cast<std::uint16_t>(u64());
        return pattern(se, u64());
    }

    // The second operand depends on the first: near its exponent, or
    // anywhere.
    void pair(SoftReal& a, SoftReal& b)
    {
        // below(9) indexes this table, so its bound must follow the number of entries.
        static const int centres[] = {0x3FFF, 0, 64, 0x7FFE, 0x3FFF - 1022, 0x3FFF + 1023,
                                      0x3FFF - 1074, 0x3FFF - 8000, 0x3FFF + 8191};
        // About one time in five both operands are free patterns, one in five only b is, and three
        // in five both are finite.
        switch (below(5)) {
        case 0:
            a = any_pattern();
            b = any_pattern();
            break;
        case 1:
            a = finite_near(centres[below(9)]);
            b = any_pattern();
            break;
        default:
            a = finite_near(centres[below(9)]);
            // Two times in three b is centred on a's exponent without its sign, so a must be drawn
            // first: a.se = 0xC005 gives the centre 0x4005.
            b = finite_near(below(3) ? a.se & 0x7FFF : centres[below(9)]);
        }
    }
};

// Pairs drawn for each run of the random comparisons.
inline constexpr int random_pairs = 40000;
