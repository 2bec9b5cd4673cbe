#include "support/heap.hpp"

// The sanitizer's own count, declared here: g++ ships no header for it.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();

std::size_t heap_in_use()
{
    return __sanitizer_get_current_allocated_bytes();
}
