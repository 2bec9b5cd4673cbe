/*
 * Checks the software number SoftReal on a table of edge cases and on a repeatable stream of
 * random operands. Where RAIZ_X86 is defined, these pairs go through x87_mismatches, which must
 * come back empty; with or without it, the same pairs are folded into one digest with a fixed
 * expected value. The table and the generator feed both paths, so a change to either also calls
 * for a new digest. The other tests cover integer conversion, sign changes and, in child
 * processes, which operations stop the program and which go on.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <random>
#include <string>

#include "real/softreal.hpp"
#include "support/child.hpp"
#include "support/opaque.hpp"
#include "support/test_name.hpp"
#include "support/x87_compare.hpp"

namespace {

// The integer bit is explicit, at bit 63, so a normal value is sig * 2^(exponent - 0x3FFF - 63).
// With exponent 0x3FFF this significand gives 2^63 * 2^-63 = 1.
constexpr std::uint64_t one = 1ull << 63;
// With exponent 0x3FFF this is 2 - 2^-63: one more unit in the last place carries out of the
// significand and raises the exponent.
constexpr std::uint64_t ones = ~0ull;
constexpr std::uint16_t neg = 0x8000;
// Biased exponents: 1.0 is 0x3FFF; the largest finite exponent is 0x7FFE.
constexpr std::uint16_t e1 = 0x3FFF;
constexpr std::uint16_t emax = 0x7FFE;

// Takes the sign and exponent first, the reverse of SoftReal's own order. Nothing is normalised or
// checked, so the tests can also build encodings such as unnormals and pseudo-infinities.
SoftReal pattern(std::uint16_t se, std::uint64_t sig)
{
    return {sig, se};
}

// Numbers in braces must not be taken for bits: as a plain aggregate, brace
// elision would make a pair {1, 0} of the subnormal {sig 1, se 0} and +0.
struct SoftPair {
    SoftReal re, im;
};
template <typename T>
concept braced_from_one = requires { T{1}; };
template <typename T>
concept braced_from_one_zero = requires { T{1, 0}; };
static_assert(!braced_from_one<SoftReal>);
static_assert(!braced_from_one<SoftPair> && !braced_from_one_zero<SoftPair>);

// A row fixes two operands by their bits. For example, 1 has a last place of 2^-63, so adding
// pattern(e1 - 64, one), which is 2^-64, is an exact tie and goes to the even neighbour, 1.
// Starting from 1 + 2^-63 the same addend is again a tie, but now the even neighbour is above, 1 +
// 2^-62.
struct HardCase {
    // Also names the row's own test, so names must still differ after test_name_of has converted
    // them: googletest refuses duplicates within a suite.
    const char* name;
    SoftReal a;
    // Rows named for a square root, a double or a floor are about the first operand alone and put
    // 1 here.
    SoftReal b;
};

// Operands where rounding, range and special values are decided at the
// edge. Each row runs through every operation, both ways round.
const HardCase hard_cases[] = {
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
    // The C++ standard fixes this engine's output for a given seed, and each Draw starts it
    // afresh, so two Draws give the same pairs.
    std::mt19937_64 bits{20261230};

    std::uint64_t u64() { return bits(); }
    // Gives 0 to n - 1; n must be positive. The plain remainder matters:
    // std::uniform_int_distribution may give other numbers in another standard library, and the
    // digest would then differ between machines.
    int below(int n) { return static_cast<int>(bits() % static_cast<unsigned>(n)); }

    // Significands with long runs of ones or zeros make ties and carries.
    std::uint64_t significand()
    {
        std::uint64_t s = u64();
        switch (below(4)) {
        // A shift by k clears the top k bits before the integer bit is set again, leaving a run of
        // k - 1 zeros after it when k is at least 1.
        case 0: return one | (s >> below(64));
        // A low run of ones whose last bit may be flipped: a shift by 60 gives 0x800000000000000F,
        // or 0x800000000000000E when s is odd.
        case 1: return one | ((ones >> below(64)) ^ (s & 1));
        // Clears the low bits, which gives short significands whose sums and products are often
        // exact or ties.
        case 2: return one | (s << below(64));
        default: return one | s;
        }
    }

    std::uint16_t exponent_near(int e)
    {
        // Moves e by -70 to +70, a little more than the 64 places of a significand, then clamps.
        // From e = 0 a draw of 30 gives -40 and so 0, which makes subnormals common there. 0x7FFF
        // is never reached, so no infinity or NaN comes out.
        int x = e + below(141) - 70;
        return static_cast<std::uint16_t>(x < 0 ? 0 : (x > 0x7FFE ? 0x7FFE : x));
    }

    SoftReal finite_near(int e)
    {
        std::uint16_t x = exponent_near(e);
        std::uint64_t s = significand();
        // A zero exponent needs a clear integer bit to be a true subnormal. The shift is 1 to 63,
        // and since bit 63 was set, at least 1 is left: this path never yields zero.
        if (x == 0)
            s >>= 1 + below(63);
        return pattern(static_cast<std::uint16_t>(x | (below(2) ? neg : 0)), s);
    }

    // Reaches every encoding, NaNs and infinities included. Half the significands have a clear
    // integer bit, which under a nonzero exponent is a form the x87 rejects.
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
        // Biased exponents of 1, of both ends of this format's range and of double's limits, among
        // others. Two values near 2^8191 multiply to about 2^16382, close to overflow. The calls
        // to below(9) must follow the number of entries.
        static const int centres[] = {0x3FFF, 0, 64, 0x7FFE, 0x3FFF - 1022, 0x3FFF + 1023,
                                      0x3FFF - 1074, 0x3FFF - 8000, 0x3FFF + 8191};
        // One pair in five is wholly arbitrary, one in five has a finite first operand only, and
        // the other three have both finite.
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
            // Two times in three b lies within 70 places of a, so that the significands overlap
            // and sums round or cancel. The mask strips a's sign, which would otherwise push the
            // exponent past the clamp.
            b = finite_near(below(3) ? a.se & 0x7FFF : centres[below(9)]);
        }
    }
};

// Pairs drawn for each run of the random comparisons.
constexpr int random_pairs = 40000;

#if defined(RAIZ_X86)

// Each row is a test of its own, named by its description.
void PrintTo(const HardCase& c, std::ostream* os)
{
    *os << c.name;
}

class SoftRealHardCase : public testing::TestWithParam<HardCase> {};

TEST_P(SoftRealHardCase, AgreesWithTheX87)
{
    const HardCase& c = GetParam();
    EXPECT_EQ(x87_mismatches(c.a, c.b), "");
    EXPECT_EQ(x87_mismatches(c.b, c.a), "") << "swapped";
    // Turns a sum of like signs into a difference, so one row tests both rounding upwards and
    // cancellation.
    EXPECT_EQ(x87_mismatches(soft_neg(c.a), c.b), "") << "first negated";
}

INSTANTIATE_TEST_SUITE_P(
    Edges, SoftRealHardCase, testing::ValuesIn(hard_cases),
    [](const testing::TestParamInfo<HardCase>& row) { return test_name_of(row.param.name); });

TEST(SoftReal, RandomOperandsAgreeWithTheX87)
{
    Draw draw;
    // Counts failing pairs, not failing operations. ADD_FAILURE lets the loop go on, and the limit
    // of 20 keeps one broken operation from flooding the log.
    int failures = 0;
    // Each pair goes through every operation: some 400000 in all.
    for (int i = 0; i < random_pairs && failures < 20; i++) {
        SoftReal a, b;
        draw.pair(a, b);
        std::string found = x87_mismatches(a, b);
        if (!found.empty()) {
            ADD_FAILURE() << found;
            failures++;
        }
    }
}

#endif

// The results of the hard cases and the random pairs, bits and flags, as one
// digest. On x86-64 the tests above hold each of them to the x87, and this
// digest was taken there; on a machine without an x87 the same digest says
// the same bits.
TEST(SoftReal, ResultsAreTheSameOnEveryMachine)
{
    std::uint64_t h = 0xCBF29CE484222325ull;
    for (const HardCase& c : hard_cases) {
        h = soft_digest(h, c.a, c.b);
        // These are the three arrangements AgreesWithTheX87 uses. One added only here would put
        // results in the digest that the x87 comparison never saw.
        h = soft_digest(h, c.b, c.a);
        h = soft_digest(h, soft_neg(c.a), c.b);
    }
    Draw draw;
    for (int i = 0; i < random_pairs; i++) {
        SoftReal a, b;
        draw.pair(a, b);
        h = soft_digest(h, a, b);
    }
    // Sixteen digits and the terminator need 17 bytes. The leading zeros keep the text at a fixed
    // length.
    char text[24];
    snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
    EXPECT_EQ(std::string(text), "b228f02c2230960d");
}

TEST(SoftReal, ConversionFromIntegersIsExact)
{
    struct Row {
        std::int64_t n;
        SoftReal expected;
    };
    // 32767 is fifteen ones with its top bit at 2^14, hence exponent 0x3FFF + 14 and 0xFFFE in the
    // top 16 bits. INT64_MIN is the edge: its magnitude, 2^63, fits no int64_t, so it cannot
    // simply be negated first.
    const Row rows[] = {
        {0, pattern(0, 0)},
        {1, pattern(0x3FFF, one)},
        {-1, pattern(0x8000 | 0x3FFF, one)},
        {2, pattern(0x4000, one)},
        {-3, pattern(0x8000 | 0x4000, one | (one >> 1))},
        {32767, pattern(0x3FFF + 14, 0xFFFEull << 48)},
        {INT64_MAX, pattern(0x3FFF + 62, ones << 1)},
        {INT64_MIN, pattern(0x8000 | (0x3FFF + 63), one)},
    };
    for (const Row& r : rows)
        EXPECT_EQ(show_bits(soft_from_int(r.n)), show_bits(r.expected)) << r.n;
    static_assert(soft_from_int(-2).se == (0x8000 | 0x4000));
}

TEST(SoftReal, NegationAndAbsoluteValueTouchOnlyTheSign)
{
    const SoftReal values[] = {pattern(0, 0), pattern(0x7FFF, 0x8000000000000001), pattern(0x4000, 0)};
    for (SoftReal x : values) {
        EXPECT_EQ(show_bits(soft_neg(x)), show_bits(pattern(x.se ^ 0x8000, x.sig)));
        // The three inputs are positive, so soft_neg sets the sign and soft_fabs has to clear it
        // again, even on a NaN.
        EXPECT_EQ(show_bits(soft_fabs(soft_neg(x))), show_bits(pattern(x.se & 0x7FFF, x.sig)));
    }
}

const SoftReal zero = soft_from_int(0);
const SoftReal unit = soft_from_int(1);
const SoftReal huge = pattern(0x7FFE, ones);
const SoftReal tiny = pattern(0, 1);
const SoftReal inf = pattern(0x7FFF, one);
const SoftReal quiet_nan = pattern(0xFFFF, 0xC000000000000000);
// Bit 62 is what separates the two NaNs: set in quiet_nan, clear here. Only this one makes an
// equality stop; an ordered comparison stops on the quiet one too.
const SoftReal signalling_nan = pattern(0x7FFF, 0x8000000000000001);

#if defined(RAIZ_X86)
long double opaque_native(SoftReal x)
{
    // The x87 reports a trapped exception at its next waiting instruction, so the arithmetic
    // bodies below pass their result on through here instead of leaving it unused.
    return opaque(native_of(x));
}
// The macro takes one argument, so a body must not hold a comma outside parentheses.
#define NATIVE(body) [] { body; }
#else
#define NATIVE(body) nullptr
#endif

struct StopCase {
    const char* name;
    void (*soft_body)();
    void (*native_body)();
    const char* kind;
};

// The operators stop where the x87's traps do, with the same message and
// status, and nothing held for standard output is written.
TEST(SoftReal, OperatorsStopAsTheTrapsDo)
{
    const StopCase cases[] = {
        {"0/0", [] { opaque(opaque(zero) / opaque(zero)); },
         NATIVE(opaque_native(soft_of(opaque_native(zero) / opaque_native(zero)))), "Domain"},
        {"inf - inf", [] { opaque(opaque(inf) - opaque(inf)); },
         NATIVE(opaque_native(soft_of(opaque_native(inf) - opaque_native(inf)))), "Domain"},
        {"inf * 0", [] { opaque(opaque(inf) * opaque(zero)); },
         NATIVE(opaque_native(soft_of(opaque_native(inf) * opaque_native(zero)))), "Domain"},
        {"1/0", [] { opaque(opaque(unit) / opaque(zero)); },
         NATIVE(opaque_native(soft_of(opaque_native(unit) / opaque_native(zero)))), "Divide by 0"},
        {"overflow of a product", [] { opaque(opaque(huge) * opaque(huge)); },
         NATIVE(opaque_native(soft_of(opaque_native(huge) * opaque_native(huge)))), "Overflow"},
        {"overflow of a sum", [] { opaque(opaque(huge) + opaque(huge)); },
         NATIVE(opaque_native(soft_of(opaque_native(huge) + opaque_native(huge)))), "Overflow"},
        {"overflow of a difference", [] { opaque(opaque(-huge) - opaque(huge)); },
         NATIVE(opaque_native(soft_of(-opaque_native(huge) - opaque_native(huge)))), "Overflow"},
        {"overflow of a quotient", [] { opaque(opaque(huge) / opaque(tiny)); },
         NATIVE(opaque_native(soft_of(opaque_native(huge) / opaque_native(tiny)))), "Overflow"},
        {"compound product", [] { SoftReal x = opaque(huge); x *= x; opaque(x); },
         NATIVE(long double x = opaque_native(huge); x *= x; opaque_native(soft_of(x))), "Overflow"},
        {"ordered comparison with a quiet NaN", [] { (void)(opaque(quiet_nan) < opaque(unit)); },
         NATIVE(volatile bool b = opaque_native(quiet_nan) < opaque_native(unit); (void)b), "Domain"},
        {"equality with a signalling NaN", [] { (void)(opaque(signalling_nan) == opaque(unit)); },
         NATIVE(volatile bool b = opaque_native(signalling_nan) == opaque_native(unit); (void)b),
         "Domain"},
    };
    for (const StopCase& c : cases) {
        // Has no capture of its own; the inner lambda captures body by reference, which holds
        // because run_in_child is called while body is still alive.
        auto run = [](void (*body)()) {
            return run_in_child([&] {
                setvbuf(stdout, nullptr, _IOFBF, BUFSIZ);
                fputs("held", stdout);
                body();
            });
        };
        ChildResult r = run(c.soft_body);
        EXPECT_EQ(r.status, 1) << c.name;
        EXPECT_EQ(r.err, std::string("Floating point error: ") + c.kind + ".\n") << c.name;
        EXPECT_EQ(r.out, "") << c.name;
        if (c.native_body) {
            // The hardware run is compared with the software run, whose status and text were just
            // checked, so both must match the expected stop.
            ChildResult hw = run(c.native_body);
            EXPECT_EQ(hw.status, r.status) << c.name;
            EXPECT_EQ(hw.err, r.err) << c.name;
            EXPECT_EQ(hw.out, r.out) << c.name;
        }
    }
}

TEST(SoftReal, UnderflowInexactAndQuietComparisonsGoOnSilently)
{
    ChildResult r = run_in_child([] {
        SoftReal gone = opaque(tiny) * opaque(tiny);
        // 1/3 has no exact binary form, so this checks that an inexact result does not stop the
        // child. The rounded value must still be below 1.
        SoftReal third = opaque(unit) / soft_from_int(3);
        bool equal = opaque(quiet_nan) == opaque(quiet_nan);
        bool unequal = opaque(quiet_nan) != opaque(unit);
        printf("%s %d %d %d", show_bits(gone).c_str(), third < unit, equal, unequal);
    });
    // Status 0 shows that the body ran to its end, and the empty error text below that no stop was
    // reported on the way.
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "0000:0000000000000000 1 0 1");
    EXPECT_EQ(r.err, "");
}

} // namespace
