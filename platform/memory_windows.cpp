#include "platform/memory.hpp"

// Windows' heap keeps its own defaults and is not prepared: the allocations
// meet each page as they come to it.

void memory_setup()
{
}

void memory_prepare(std::size_t)
{
}
