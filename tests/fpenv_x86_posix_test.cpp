#include <gtest/gtest.h>

#include <cfenv>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "real/fpenv.hpp"
#include "real/real.hpp"
#include "support/child.hpp"
#include "support/interface.hpp"
#include "support/opaque.hpp"

namespace {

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
        {"program's sqrt of negative", [] { opaque(real_sqrt(opaque(-real_one))); }, "Domain"},
        {"double overflow", [] { opaque(opaque(1e300) * opaque(1e300)); }, "Overflow"},
        {"double 1/0", [] { opaque(opaque(1.0) / opaque(0.0)); }, "Divide by 0"},
    };
    for (const TrapCase& c : cases) {
        // Output held in the stdio buffer is lost: the stop does not flush.
        ChildResult r = run_in_child([&] {
            setvbuf(stdout, nullptr, _IOFBF, BUFSIZ);
            fputs("held", stdout);
            c.body();
        });
        EXPECT_EQ(r.status, 1) << c.name;
        EXPECT_EQ(r.err, fp_stop(c.kind)) << c.name;
        EXPECT_EQ(r.out, "") << c.name;
    }
}

uint16_t x87_control()
{
    uint16_t cw;
    __asm__ volatile("fnstcw %0" : "=m"(cw));
    return cw;
}

uint16_t x87_flags()
{
    uint16_t sw;
    __asm__ volatile("fnstsw %0" : "=m"(sw));
    return sw & 0x3F;
}

uint32_t mxcsr()
{
    uint32_t m;
    __asm__ volatile("stmxcsr %0" : "=m"(m));
    return m;
}

// Whatever the state before, the setup leaves both units rounding to
// nearest with 64-bit significands, no flag raised, and exactly the three
// stops' traps on.
TEST(FloatingPointEnvironment, SetupStartsFromAKnownState)
{
    ChildResult r = run_in_child([] {
        uint16_t odd_control = 0x0C7F; // all masked, toward zero, 64-bit
        uint32_t odd_mxcsr = 0x7F80 | 0x3F; // all masked, toward zero, flags up
        __asm__ volatile("fldcw %0" : : "m"(odd_control));
        __asm__ volatile("ldmxcsr %0" : : "m"(odd_mxcsr));
        opaque(opaque(1.0L) / opaque(0.0L));
        fp_setup();
        printf("%04x %02x %08x", x87_control(), x87_flags(), mxcsr());
    });
    EXPECT_EQ(r.status, 0);
    // x87: invalid, zero divide and overflow unmasked; MXCSR likewise.
    EXPECT_EQ(r.out, "0372 00 00001900");
}

// Inside a held stretch each trapped kind, x87 and SSE, raises its flag and
// goes on; the flag does not fire at the restore or at the next operation,
// and the same operation right after the stretch is the stop again.
TEST(FloatingPointEnvironment, HeldStretchMasksEachTrapAndGivesItBack)
{
    const TrapCase cases[] = {
        {"x87 0/0", [] { opaque(opaque(0.0L) / opaque(0.0L)); }, "Domain"},
        {"x87 1/0", [] { opaque(opaque(1.0L) / opaque(0.0L)); }, "Divide by 0"},
        {"x87 overflow", [] { opaque(opaque(1e4000L) * opaque(1e4000L)); }, "Overflow"},
        {"double 0/0", [] { opaque(opaque(0.0) / opaque(0.0)); }, "Domain"},
        {"double 1/0", [] { opaque(opaque(1.0) / opaque(0.0)); }, "Divide by 0"},
        {"double overflow", [] { opaque(opaque(1e300) * opaque(1e300)); }, "Overflow"},
    };
    for (const TrapCase& c : cases) {
        ChildResult r = run_in_child([&] {
            FpHeld saved;
            fp_hold(&saved);
            c.body();
            fp_restore(&saved);
            long double x87 = opaque(2.0L) * opaque(3.0L);
            double sse = opaque(2.0) * opaque(3.0);
            printf("%d", x87 == 6 && sse == 6);
            fflush(stdout);
            c.body();
        });
        EXPECT_EQ(r.status, 1) << c.name;
        EXPECT_EQ(r.out, "1") << c.name;
        EXPECT_EQ(r.err, fp_stop(c.kind)) << c.name;
    }
}

// Both control words come back as they were, whatever they held; inside,
// only the six masks differ.
TEST(FloatingPointEnvironment, HeldStretchGivesBackBothControlWords)
{
    ChildResult r = run_in_child([] {
        // Rounding toward zero in both units, to see that no bit is reset.
        fesetround(FE_TOWARDZERO);
        uint16_t cw = x87_control();
        uint32_t m = mxcsr();
        FpHeld saved;
        fp_hold(&saved);
        uint16_t cw_in = x87_control();
        uint32_t m_in = mxcsr();
        fp_restore(&saved);
        printf("%d %d %d %d", cw_in == (cw | 0x3F), m_in == (m | 0x1F80), x87_control() == cw,
               mxcsr() == m);
    });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "1 1 1 1");
}

// Flags standing before the stretch survive it, in both units; those raised
// inside, masked kinds or trapped ones, are gone after it.
TEST(FloatingPointEnvironment, HeldStretchKeepsEarlierFlagsAndDropsItsOwn)
{
    ChildResult r = run_in_child([] {
        feclearexcept(FE_ALL_EXCEPT);
        opaque(opaque(1.0L) / opaque(3.0L));                // x87 inexact
        opaque(opaque(1e-300) * opaque(1e-300)); // SSE underflow, inexact
        uint16_t x87_before = x87_flags();
        uint32_t sse_before = mxcsr() & 0x3F;
        FpHeld saved;
        fp_hold(&saved);
        opaque(opaque(1e-4000L) * opaque(1e-4000L)); // x87 underflow
        opaque(opaque(0.0L) / opaque(0.0L));               // x87 invalid
        opaque(opaque(1.0) / opaque(0.0));         // SSE divide by zero
        uint16_t x87_inside = x87_flags();
        uint32_t sse_inside = mxcsr() & 0x3F;
        fp_restore(&saved);
        printf("%#x %#x %#x %#x %d %d", x87_before, sse_before, x87_inside, sse_inside,
               x87_flags() == x87_before, (mxcsr() & 0x3F) == sse_before);
    });
    EXPECT_EQ(r.status, 0);
    // PE 0x20, UE 0x10, ZE 0x04, IE 0x01.
    EXPECT_EQ(r.out, "0x20 0x30 0x31 0x34 1 1");
}

// A stretch in which the library leaves the x87 flags alone is the common
// case; the flags and the traps come back just the same.
TEST(FloatingPointEnvironment, HeldStretchWithoutNewFlags)
{
    ChildResult r = run_in_child([] {
        feclearexcept(FE_ALL_EXCEPT);
        FpHeld saved;
        fp_hold(&saved);
        char text[32];
        snprintf(text, sizeof text, "%.4Lf", opaque(2.5L));
        fp_restore(&saved);
        printf("%s %#x|", text, x87_flags());
        fflush(stdout);
        opaque(opaque(1.0L) / opaque(0.0L));
    });
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "2.5000 0|");
    EXPECT_EQ(r.err, fp_divide_by_zero);
}

} // namespace
