/*
 * Checks SoftReal, a software floating-point number held as a 64-bit significand and a
 * sign-and-exponent word, by its bits, its conversions and the way its operators stop. Values are
 * compared as show_bits texts or folded into one digest, so a NaN or a signed zero is held to its
 * exact pattern. Operations that may stop the program run in a child, and the parent reads back
 * its status, output and error text. Where RAIZ_X86 is defined, each stopping body is paired with
 * a long double one that must end alike.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "real/softreal.hpp"
#include "support/child.hpp"
#include "support/interface.hpp"
#include "support/opaque.hpp"
#include "support/soft_cases.hpp"
#include "support/soft_ops.hpp"
#include "support/x87_compare.hpp"

namespace {

// Numbers in braces must not be taken for bits: as a plain aggregate, brace
// elision would make a pair {1, 0} of the subnormal {sig 1, se 0} and +0.
struct SoftPair {
    SoftReal re, im;
};
// Inside a requires-expression a brace list that does not fit T yields false instead of a compile
// error, so the assertions below can demand that it does not compile.
template <typename T>
concept braced_from_one = requires { T{1}; };
template <typename T>
concept braced_from_one_zero = requires { T{1, 0}; };
static_assert(!braced_from_one<SoftReal>);
static_assert(!braced_from_one<SoftPair> && !braced_from_one_zero<SoftPair>);

// The results of the hard cases and the random pairs, bits and flags, as one
// digest. On x86-64 the x87 comparison holds each of them to the x87, and
// this digest was taken there; on a machine without an x87 the same digest says
// the same bits.
TEST(SoftReal, ResultsAreTheSameOnEveryMachine)
{
    // Each step takes the digest so far, so a row added or altered, or a changed random_pairs or
    // Draw, needs a new expected text below.
    std::uint64_t h = 0xCBF29CE484222325ull;
    for (const HardCase& c : hard_cases) {
        h = soft_digest(h, c.a, c.b);
        h = soft_digest(h, c.b, c.a);
        h = soft_digest(h, soft_neg(c.a), c.b);
    }
    Draw draw;
    for (int i = 0; i < random_pairs; i++) {
        SoftReal a, b;
        draw.pair(a, b);
        h = soft_digest(h, a, b);
    }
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
    // Passes only if the conversion can run at compile time. -2 is -1 * 2^1, so the exponent field
    // is 0x3FFF + 1 = 0x4000 under the sign bit.
    static_assert(soft_from_int(-2).se == (0x8000 | 0x4000));
}

TEST(SoftReal, NegationAndAbsoluteValueTouchOnlyTheSign)
{
    // A zero, a signalling NaN and an unnormal, whose integer bit is clear under a nonzero
    // exponent: patterns that arithmetic could alter or stop on, but a sign change must not.
    const SoftReal values[] = {pattern(0, 0), pattern(0x7FFF, 0x8000000000000001), pattern(0x4000, 0)};
    for (SoftReal x : values) {
        EXPECT_EQ(show_bits(soft_neg(x)), show_bits(pattern(x.se ^ 0x8000, x.sig)));
        EXPECT_EQ(show_bits(soft_fabs(soft_neg(x))), show_bits(pattern(x.se & 0x7FFF, x.sig)));
    }
}

const SoftReal zero = soft_from_int(0);
const SoftReal unit = soft_from_int(1);
const SoftReal huge = pattern(0x7FFE, ones);
// The smallest subnormal, 2^-16445. Dividing huge by it overflows, and multiplying it by itself
// underflows to zero.
const SoftReal tiny = pattern(0, 1);
const SoftReal inf = pattern(0x7FFF, one);
const SoftReal quiet_nan = pattern(0xFFFF, 0xC000000000000000);
const SoftReal signalling_nan = pattern(0x7FFF, 0x8000000000000001);

// Where long double is the x87 format, each stop is also the one its traps
// give: a row's two bodies sit side by side.
#if defined(RAIZ_X86)
long double opaque_native(SoftReal x)
{
    return opaque(native_of(x));
}
#define NATIVE(body) [] { body; }
#else
// The body's text is dropped here, so a build without the x87 need not have native_of or soft_of;
// the null pointer makes the test skip the native run.
#define NATIVE(body) nullptr
#endif

struct StopCase {
    const char* name;
    // A plain function pointer takes only a lambda without captures, which is why the operands
    // above stand at namespace scope.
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
        auto run = [](void (*body)()) {
            return run_in_child([&] {
                // With full buffering the text stays in memory, so an empty r.out shows that the
                // stop ended the child without flushing it.
                setvbuf(stdout, nullptr, _IOFBF, BUFSIZ);
                fputs("held", stdout);
                body();
            });
        };
        ChildResult r = run(c.soft_body);
        EXPECT_EQ(r.status, 1) << c.name;
        EXPECT_EQ(r.err, fp_stop(c.kind)) << c.name;
        EXPECT_EQ(r.out, "") << c.name;
        if (c.native_body) {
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
        // The exact product, 2^-32890, lies far below the smallest subnormal, so it becomes +0,
        // printed as sign and exponent, colon, significand.
        SoftReal gone = opaque(tiny) * opaque(tiny);
        SoftReal third = opaque(unit) / soft_from_int(3);
        // Equality stops only on a signalling NaN. A quiet one just compares unequal, even to
        // itself, giving 0 here and 1 for the != below.
        bool equal = opaque(quiet_nan) == opaque(quiet_nan);
        bool unequal = opaque(quiet_nan) != opaque(unit);
        printf("%s %d %d %d", show_bits(gone).c_str(), third < unit, equal, unequal);
    });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "0000:0000000000000000 1 0 1");
    EXPECT_EQ(r.err, "");
}

} // namespace
