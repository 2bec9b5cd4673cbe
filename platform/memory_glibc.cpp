#include "platform/memory.hpp"

#include <malloc.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <initializer_list>

// The GNU C library's allocator, tuned, on a kernel that backs memory in
// advance (MADV_POPULATE_WRITE); the build picks this file only there.

namespace {

// By default blocks of a work array's size are handed back to the system at
// each release, and the next pass pays a page fault for every page again;
// kept in the heap they are reused. The peak is the same: only what is in
// use at once.
constexpr int kept_storage_bytes = 32 << 20;

// With 4 KiB pages the kernel backs 2 MiB-aligned stretches with one huge
// page where it is asked to, at a fraction of the cost of 512 small ones.
constexpr std::uintptr_t small_page = 4096;
constexpr std::uintptr_t huge_page = 2 << 20;
// Below a quarter of one, the small pages cost no more than a huge page's
// clearing, and a short run would clear 2 MiB for a few coefficients.
constexpr std::size_t huge_from = huge_page / 4;
// What malloc puts before the memory it hands out from the heap's top.
constexpr std::size_t chunk_header = 2 * sizeof(std::size_t);

std::uintptr_t round_up(std::uintptr_t n, std::uintptr_t unit)
{
    return (n + unit - 1) / unit * unit;
}

// Gives the advice for the whole units of the given size inside the block.
void advise_inside(std::uintptr_t start, std::size_t size, std::uintptr_t unit, int advice)
{
    std::uintptr_t first = round_up(start, unit);
    std::uintptr_t end = (start + size) / unit * unit;
    if (end > first)
        madvise(reinterpret_cast<void*>(first), end - first, advice);
}

// Under a limit on the address space, the up to 4 MiB that huge pages add
// to the heap could make a later allocation fail that fits today.
bool address_space_limited()
{
    for (int resource : {RLIMIT_AS, RLIMIT_DATA}) {
        rlimit r;
        if (getrlimit(resource, &r) != 0 || r.rlim_cur != RLIM_INFINITY)
            return true;
    }
    return false;
}

// Moves the heap's end up to just below a huge page boundary: the
// allocator's next extension begins there with its header, and the block it
// then hands out begins on the boundary, its huge pages not yet touched. The
// stretch skipped is never touched; the allocator takes an end moved by
// others in its stride.
void align_heap_end()
{
    void* end = sbrk(0);
    if (end == reinterpret_cast<void*>(-1))
        return;
    std::uintptr_t at = reinterpret_cast<std::uintptr_t>(end);
    std::uintptr_t gap = round_up(at + chunk_header, huge_page) - chunk_header - at;
    if (gap > 0)
        sbrk(static_cast<intptr_t>(gap));
}

} // namespace

void memory_setup()
{
    mallopt(M_MMAP_THRESHOLD, kept_storage_bytes);
    mallopt(M_TRIM_THRESHOLD, kept_storage_bytes);
}

void memory_prepare(std::size_t bytes)
{
    // Past the kept size the block would be mapped apart and given back.
    if (bytes == 0 || bytes > static_cast<std::size_t>(kept_storage_bytes))
        return;
    auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    bool huge = bytes >= huge_from && page == small_page && !address_space_limited();
    std::size_t size = bytes;
    if (huge) {
        align_heap_end();
        size = round_up(bytes, huge_page);
    }
    char* block = static_cast<char*>(malloc(size));
    if (block == nullptr)
        return;
    auto start = reinterpret_cast<std::uintptr_t>(block);
    // Asked before any of its pages is touched; a block that did not land on
    // a boundary gets huge pages only where whole ones fit.
    if (huge)
        advise_inside(start, size, huge_page, MADV_HUGEPAGE);
    // Released, the block stays in the heap.
    advise_inside(start, size, page, MADV_POPULATE_WRITE);
    free(block);
}
