/*
 * Adds glibc's arena bytes in use to its separately mapped blocks.
 */
#include "support/heap.hpp"

#include <malloc.h>

std::size_t heap_in_use()
{
    struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}
