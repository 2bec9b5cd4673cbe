/*
 * Checks that x87 arithmetic keeps 64-bit significands and rounds to nearest, that underflow and
 * inexact results pass silently, and that invalid operations, division by zero and overflow end
 * the process with status 1 and a message on stderr. Operations that could stop run through
 * run_in_child, and the test then compares the status, stdout and stderr it gets back. No test
 * sets the environment up first, so each relies on it being in force already.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>

#include "platform/fpenv.hpp"
#include "support/child.hpp"
#include "support/opaque.hpp"

namespace {

// The powers of two below assume this width: the last place of 1 is then worth 2^-63.
static_assert(LDBL_MANT_DIG == 64);

TEST(FloatingPointEnvironment, SixtyFourBitSignificandsRoundingToNearest)
{
    long double one = opaque(1.0L);
    // 2^-63 survives only with 64-bit significands (precision control).
    EXPECT_NE(one + ldexpl(1, -63), one);
    // Ties to even: 1 + 2^-64 is halfway and rounds down to 1; one ulp
    // higher it rounds up to the even neighbour.
    EXPECT_EQ(one + ldexpl(1, -64), one);
    EXPECT_EQ((one + ldexpl(1, -63)) + ldexpl(1, -64), one + ldexpl(1, -62));
    EXPECT_EQ(fegetround(), FE_TONEAREST);
}

TEST(FloatingPointEnvironment, UnderflowAndInexactGoOnSilently)
{
    ChildResult r = run_in_child([] {
        long double tiny = opaque(1e-4000L);
        // About 1e-4940, under the smallest normal value near 3.4e-4932 but still above the
        // smallest subnormal.
        long double gradual = tiny * opaque(1e-940L); // subnormal
        long double gone = tiny * tiny;                // underflows to zero
        long double from_subnormal = gradual * opaque(4.0L); // subnormal operand
        double dtiny = opaque(1e-300) * opaque(1e-300);
        long double third = opaque(1.0L) / opaque(3.0L);
        printf("%d %d %d %d %d", gradual > 0, gone == 0, from_subnormal > gradual,
               dtiny == 0, third > 0);
    });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "1 1 1 1 1");
    EXPECT_EQ(r.err, "");
}

struct TrapCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything.
    void (*body)();
    const char* kind;
};

TEST(FloatingPointEnvironment, TrapsEndTheProgramAtOnce)
{
    const TrapCase cases[] = {
        {"x87 0/0", [] { opaque(opaque(0.0L) / opaque(0.0L)); }, "Domain"},
        {"x87 1/0", [] { opaque(opaque(1.0L) / opaque(0.0L)); }, "Divide by 0"},
        {"x87 overflow", [] { opaque(opaque(1e4000L) * opaque(1e4000L)); }, "Overflow"},
        {"x87 sqrt of negative", [] { opaque(sqrtl(opaque(-1.0L))); }, "Domain"},
        {"double overflow", [] { opaque(opaque(1e300) * opaque(1e300)); }, "Overflow"},
        {"double 1/0", [] { opaque(opaque(1.0) / opaque(0.0)); }, "Divide by 0"},
    };
    for (const TrapCase& c : cases) {
        // Output held in the stdio buffer is lost: the stop does not flush.
        ChildResult r = run_in_child([&] {
            // Full buffering keeps the four bytes in memory; unbuffered, they would reach stdout
            // before the stop and the empty-output check would fail.
            setvbuf(stdout, nullptr, _IOFBF, BUFSIZ);
            fputs("held", stdout);
            c.body();
        });
        EXPECT_EQ(r.status, 1) << c.name;
        EXPECT_EQ(r.err, std::string("Floating point error: ") + c.kind + ".\n") << c.name;
        EXPECT_EQ(r.out, "") << c.name;
    }
}

TEST(FloatingPointEnvironment, HeldRegionMasksTrapsAndRestoresThem)
{
    ChildResult r = run_in_child([] {
        fenv_t saved;
        fp_hold(&saved);
        long double inf = opaque(1.0L) / opaque(0.0L);
        long double big = opaque(1e4000L) * opaque(1e4000L);
        fp_restore(&saved);
        // The flags raised inside must not fire at the next operation.
        long double fine = opaque(2.0L) * opaque(3.0L);
        printf("%d %d %d\n", std::isinf(inf), std::isinf(big), fine == 6);
        // Flushed by hand because the division below ends the child without flushing.
        fflush(stdout);
        opaque(opaque(1.0L) / opaque(0.0L));
    });
    // Status 1 comes from the last division, which shows that the restore turned the traps back
    // on.
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "1 1 1\n");
    EXPECT_EQ(r.err, "Floating point error: Divide by 0.\n");
}

} // namespace
