#pragma once

// A write to a file descriptor that a signal handler may make.

#include <cstddef>

// Writes all n bytes to fd with write(2) alone, retrying after a signal;
// false when the descriptor refuses them. Async-signal-safe.
bool fd_write_all(int fd, const char* text, size_t n);
