#include "platform/memory.hpp"

#include <cstdint>
#include <cstdlib>

// Only the GNU C library has these knobs; elsewhere the allocator's own
// defaults stand.
#if defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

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

void memory_prepare(std::size_t bytes)
{
#if defined(MADV_POPULATE_WRITE)
    // Past the kept size the block would be mapped apart and given back.
    if (bytes == 0 || bytes > static_cast<std::size_t>(kept_storage_bytes))
        return;
    char* block = static_cast<char*>(malloc(bytes));
    if (block == nullptr)
        return;
    // Only whole pages inside the block; released, it stays in the heap.
    auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    auto first = (reinterpret_cast<std::uintptr_t>(block) + page - 1) / page * page;
    auto end = (reinterpret_cast<std::uintptr_t>(block) + bytes) / page * page;
    if (end > first)
        madvise(reinterpret_cast<void*>(first), end - first, MADV_POPULATE_WRITE);
    free(block);
#else
    (void)bytes;
#endif
}
#else
void memory_setup()
{
}

void memory_prepare(std::size_t)
{
}
#endif
