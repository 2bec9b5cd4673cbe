#pragma once

// The environment fp_hold keeps, on the x87 and SSE units.

#include <cstdint>

// The exceptions the program stops on, by their bits in the x87 status and
// control words and in MXCSR's flags, which share one order.
constexpr uint16_t fp_invalid_bit = 0x01;
constexpr uint16_t fp_divide_bit = 0x04;
constexpr uint16_t fp_overflow_bit = 0x08;

// What fp_hold keeps to give back: the x87 control and status words and the
// SSE control and status register.
struct FpHeld {
    uint16_t x87_control;
    uint16_t x87_status;
    uint32_t mxcsr;
};
