#include "real/fpenv.hpp"

namespace {

// The six exception bits, in the same order in both units: masks in the x87
// control word and flags in its status word; flags at bits 0-5 of MXCSR and
// masks at bits 7-12.
constexpr uint16_t exceptions = 0x003F;
constexpr int sse_mask_shift = 7;
// Invalid operation, division by zero and overflow: what the program stops on.
constexpr uint16_t trapped = fp_invalid_bit | fp_divide_bit | fp_overflow_bit;

// x87 control word: bits 8-9 = 11 give 64-bit precision, bits 10-11 = 00
// rounding to nearest; bit 6 is reserved and reads as set. All six
// exceptions are masked except the three we trap.
constexpr uint16_t x87_precision_64 = 0x0300;
constexpr uint16_t x87_control_reserved = 0x0040;
constexpr unsigned short x87_control =
    (x87_precision_64 | x87_control_reserved | exceptions) & ~trapped;

// x87 status word: bit 7 summarises the unmasked raised flags, bit 15 (busy)
// mirrors it.
constexpr uint32_t x87_error_summary = 0x0080;
constexpr uint32_t x87_busy = 0x8000;

// The x87 environment as fnstenv stores it in 32-bit protected mode.
struct X87Env {
    uint32_t control;
    uint32_t status;
    uint32_t rest[5];
};

// Sets the x87 exception flags, with the summary bits that follow them,
// leaving the rest of the environment as it is.
void set_x87_flags(uint16_t flags)
{
    X87Env env;
    __asm__ volatile("fnstenv %0" : "=m"(env));
    env.status = (env.status & ~(exceptions | x87_error_summary | x87_busy)) | flags;
    __asm__ volatile("fldenv %0" : : "m"(env));
}

// MXCSR's rounding control, bits 13-14: 00 is to nearest.
constexpr uint32_t sse_rounding = 0x6000;

} // namespace

// Both units round to nearest, start with no flag raised and trap what the
// program stops on: the x87 carries the reals (with the software type, the
// elapsed time), SSE the compiler's conversions. Set by the instructions
// themselves, as <fenv.h>'s functions would need the maths library.
void fp_start_environment()
{
    __asm__ volatile("fnclex");
    uint32_t mxcsr;
    __asm__ volatile("stmxcsr %0" : "=m"(mxcsr));
    mxcsr &= ~(exceptions | uint32_t{trapped} << sse_mask_shift | sse_rounding);
    __asm__ volatile("ldmxcsr %0" : : "m"(mxcsr));
    unsigned short cw = x87_control;
    __asm__ volatile("fldcw %0" : : "m"(cw));
}

void fp_hold(FpHeld* saved)
{
    __asm__ volatile("fnstcw %0" : "=m"(saved->x87_control));
    __asm__ volatile("fnstsw %0" : "=m"(saved->x87_status));
    __asm__ volatile("stmxcsr %0" : "=m"(saved->mxcsr));
    uint16_t control = saved->x87_control | exceptions;
    uint32_t mxcsr = saved->mxcsr | uint32_t{exceptions} << sse_mask_shift;
    __asm__ volatile("fldcw %0" : : "m"(control));
    __asm__ volatile("ldmxcsr %0" : : "m"(mxcsr));
}

void fp_restore(const FpHeld* saved)
{
    uint16_t status;
    __asm__ volatile("fnstsw %0" : "=m"(status));
    // The library rarely touches the x87 flags, so the environment is
    // rewritten only when it did.
    if ((status & exceptions) != (saved->x87_status & exceptions))
        set_x87_flags(saved->x87_status & exceptions);
    __asm__ volatile("ldmxcsr %0" : : "m"(saved->mxcsr));
    __asm__ volatile("fldcw %0" : : "m"(saved->x87_control));
}
