#pragma once

// The floating-point stop.

// What the floating-point stop names: an invalid operation ("Domain"), a
// division by zero ("Divide by 0") and an overflow ("Overflow").
enum class FpFault { domain, divide_by_zero, overflow };

// The floating-point stop: "Floating point error: <kind>.\n" on standard
// error with write(2), then _exit(1), so output still held is not written.
// Async-signal-safe: the trap handler and the software arithmetic's checks
// both end here. Alone in a console window of its own (on Windows), the
// program asks for Enter first.
[[noreturn]] void fp_stop(FpFault fault);

// Sends every floating-point trap to fp_stop with its kind.
void fp_stop_on_traps();
