#pragma once

// The floating-point stop: "Floating point error: <kind>.\n" on standard
// error with write(2), then _exit(1), so output still held is not written.
// Kinds are "Domain", "Divide by 0" and "Overflow". Async-signal-safe: the
// trap handler and the software arithmetic's checks both end here.
[[noreturn]] void fp_stop(const char* kind);

// Sends every floating-point trap to fp_stop with its kind.
void fp_stop_on_traps();
