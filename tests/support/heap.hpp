#pragma once

#include <cstddef>

// Bytes the heap holds for the program: the C library's statistics, or
// AddressSanitizer's own count where its heap is in use.
std::size_t heap_in_use();
