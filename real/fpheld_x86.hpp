#pragma once

// The environment fp_hold keeps, on the x87 and SSE units.

#include <cstdint>

// What fp_hold keeps to give back: the x87 control and status words and the
// SSE control and status register.
struct FpHeld {
    uint16_t x87_control;
    uint16_t x87_status;
    uint32_t mxcsr;
};
