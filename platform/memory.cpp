#include "platform/memory.hpp"

#include <cstdlib>

// Only the GNU C library has these knobs; elsewhere the allocator's own
// defaults stand.
#if defined(__GLIBC__)
#include <malloc.h>

namespace {

// By default blocks of a work array's size are handed back to the system at
// each release, and the next pass pays a page fault for every page again;
// kept in the heap they are reused. The peak is the same: only what is in
// use at once.
constexpr int kept_storage_bytes = 32 << 20;

} // namespace

void memory_setup()
{
    mallopt(M_MMAP_THRESHOLD, kept_storage_bytes);
    mallopt(M_TRIM_THRESHOLD, kept_storage_bytes);
}
#else
void memory_setup()
{
}
#endif
