#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <sys/mman.h>
#include <vector>

#include "platform/memory.hpp"
#include "support/child.hpp"

#if defined(__SANITIZE_ADDRESS__) || !defined(__GLIBC__)
TEST(MemoryPrepare, AllocationsThatFollowFindTheirPagesBacked)
{
    GTEST_SKIP() << "the allocator is not the GNU C library's";
}
#else
namespace {

constexpr std::size_t mib = 1024 * 1024;

// Whether this system backs storage in advance at all.
bool can_populate()
{
#if defined(MADV_POPULATE_WRITE)
    void* probe = mmap(nullptr, 4096, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (probe == MAP_FAILED)
        return false;
    bool works = madvise(probe, 4096, MADV_POPULATE_WRITE) == 0;
    // An emulator may take the advice and do nothing: the page must be there.
    unsigned char in = 0;
    works = works && mincore(probe, 4096, &in) == 0 && (in & 1) != 0;
    munmap(probe, 4096);
    return works;
#else
    return false;
#endif
}

// In a fresh child: prepares the given bytes, then obtains a 4 MiB block, as
// the run obtains its arrays; exits with the percentage of the block's whole
// pages that are in memory before anything is written to them.
int resident_percent_after(std::size_t prepared)
{
    ChildResult r = run_in_child([prepared] {
        memory_setup();
        memory_prepare(prepared);
        char* block = static_cast<char*>(malloc(4 * mib));
        if (block == nullptr)
            exit(255);
        const std::uintptr_t page = 4096;
        std::uintptr_t first = (reinterpret_cast<std::uintptr_t>(block) + page - 1) / page * page;
        std::size_t pages = (4 * mib - (first - reinterpret_cast<std::uintptr_t>(block))) / page;
        std::vector<unsigned char> in(pages);
        if (mincore(reinterpret_cast<void*>(first), pages * page, in.data()) != 0)
            exit(254);
        std::size_t resident = 0;
        for (unsigned char v : in)
            resident += v & 1;
        exit(static_cast<int>(resident * 100 / pages));
    });
    return r.status;
}

} // namespace

// The storage prepared is that which the next allocations get, already in
// memory; without it, or past what the heap keeps, their pages are not.
TEST(MemoryPrepare, AllocationsThatFollowFindTheirPagesBacked)
{
    if (!can_populate())
        GTEST_SKIP() << "this system cannot back storage in advance";
    EXPECT_EQ(resident_percent_after(0), 0);
    EXPECT_EQ(resident_percent_after(8 * mib), 100);
    EXPECT_EQ(resident_percent_after(64 * mib), 0);
}
#endif
