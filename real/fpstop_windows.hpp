#pragma once

// How Windows reports a floating-point trap.

#include <cstdint>

#include "real/fpstop.hpp"

// The fault of an exception as Windows reports it: the x87's by their own
// codes, SSE's as "multiple traps" with the flags left in MXCSR. false for
// any other exception.
bool fp_trap_fault(std::uint32_t code, std::uint32_t mxcsr, FpFault& fault);
