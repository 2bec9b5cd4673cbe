#pragma once

// A step of the POSIX console on its own: for its tests, not for callers.

#include <cstddef>
#include <cstdint>

// The row of a cursor position report, ESC [ row ; col R and nothing else,
// or 0 for anything else.
int16_t console_parse_position(const char* reply, size_t length);
