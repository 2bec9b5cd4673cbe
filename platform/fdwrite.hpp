#pragma once

// A write to a file descriptor that a signal handler may make.

#include <cstddef>
#include <cstdint>

// Writes all n bytes to fd with write(2) alone, retrying after a signal;
// false when the descriptor refuses them. Async-signal-safe.
bool fd_write_all(int fd, const char* text, size_t n);

// One write of up to n bytes, the system's own, retried after a signal: how
// many it took, or 0 or less when the descriptor refuses them.
// Async-signal-safe.
int64_t fd_write_some(int fd, const char* text, size_t n);
