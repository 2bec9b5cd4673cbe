#pragma once

// Storage that the run cannot go on without.

#include <cstddef>

// Uncleared storage for count elements of size bytes each (count >= 1), or
// the memory stop when it cannot be had.
void* storage_obtain(std::size_t count, std::size_t size);
