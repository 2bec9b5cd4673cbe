#pragma once

// What this build of the suite is, as CMake chose it once.

// Built with AddressSanitizer, whose own reservations and allocator some
// checks cannot see past.
inline constexpr bool address_sanitized = RAIZ_ADDRESS_SANITIZED;

// Real is the x87's own long double, not the software type.
inline constexpr bool hardware_real = RAIZ_HARDWARE_REAL;

// The program the whole runs start is a Windows build's, started from this
// system's harness.
inline constexpr bool program_on_windows = RAIZ_PROGRAM_ON_WINDOWS;
