#pragma once

#include <cfenv>
#include <cstdio>
#include <cstdlib>

// A property that fails aborts the run, so libFuzzer keeps the input as a crash.
#define FUZZ_CHECK(cond, ...)                                                   \
    do {                                                                        \
        if (!(cond)) {                                                          \
            fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__,    \
                    #cond);                                                     \
            fprintf(stderr, __VA_ARGS__);                                       \
            fputc('\n', stderr);                                                \
            abort();                                                            \
        }                                                                       \
    } while (0)

// The exceptions that the program traps. In the in-process targets they stay
// masked, and the flags they leave say whether the program would have stopped.
constexpr int trapped_exceptions = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;

// The fuzzer's own environment must be the program's arithmetic with the
// traps masked: 64-bit significands and rounding to nearest.
inline void check_masked_environment()
{
    unsigned short cw;
    __asm__ volatile("fnstcw %0" : "=m"(cw));
    FUZZ_CHECK(fegetexcept() == 0, "traps are enabled: %#x", fegetexcept());
    FUZZ_CHECK(fegetround() == FE_TONEAREST, "rounding mode %d", fegetround());
    FUZZ_CHECK((cw & 0x0300) == 0x0300, "x87 precision control %#x", cw);
}

// The exceptions the program traps that were raised since the last call.
inline int take_trapped_flags()
{
    int raised = fetestexcept(trapped_exceptions);
    feclearexcept(FE_ALL_EXCEPT);
    return raised;
}
