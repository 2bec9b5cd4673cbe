#include "platform/memory.hpp"

// Elsewhere the allocator's own defaults stand and the heap is not
// prepared: the allocations meet each page as they come to it.

void memory_setup()
{
}

void memory_prepare(std::size_t)
{
}
