#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

#include "platform/memory.hpp"
#include "support/child.hpp"

// The GNU C library's heap made ready in advance, which only a build with
// that allocator, and not the sanitizer's own, has.

namespace {

constexpr std::size_t mib = 1024 * 1024;

// Whether this system backs storage in advance at all: the kernel, or an
// emulator, may not.
bool can_populate()
{
    void* probe = mmap(nullptr, 4096, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (probe == MAP_FAILED)
        return false;
    bool works = madvise(probe, 4096, MADV_POPULATE_WRITE) == 0;
    // An emulator may take the advice and do nothing: the page must be there.
    unsigned char in = 0;
    works = works && mincore(probe, 4096, &in) == 0 && (in & 1) != 0;
    munmap(probe, 4096);
    return works;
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

constexpr std::uintptr_t huge_page = 2 * mib;

// The flags of the mapping that holds address, as /proc/self/smaps shows
// them ("rd wr mr mw me ac hg"); empty when no mapping shown holds it.
std::string mapping_flags(std::uintptr_t address)
{
    FILE* smaps = fopen("/proc/self/smaps", "r");
    if (smaps == nullptr)
        return "";
    char line[512];
    bool inside = false;
    std::string flags;
    while (fgets(line, sizeof line, smaps) != nullptr) {
        unsigned long start = 0, end = 0;
        if (sscanf(line, "%lx-%lx ", &start, &end) == 2)
            inside = start <= address && address < end;
        else if (inside && strncmp(line, "VmFlags:", 8) == 0) {
            flags = line + 8;
            break;
        }
    }
    fclose(smaps);
    return flags;
}

// Whether this system takes the advice and shows it: an emulator may accept
// it and do nothing.
bool takes_huge_page_advice()
{
    void* probe = mmap(nullptr, 2 * huge_page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (probe == MAP_FAILED)
        return false;
    bool shown = madvise(probe, 2 * huge_page, MADV_HUGEPAGE) == 0 &&
                 mapping_flags(reinterpret_cast<std::uintptr_t>(probe)).find(" hg") != std::string::npos;
    munmap(probe, 2 * huge_page);
    return shown;
}

// Takes every free stretch of the heap that would hold a block of the given
// size: the suite's heap, which the child inherits, may have one that the
// program's has not when it prepares its storage, and the allocator would
// give the array from there instead. Ends with the heap's top as the only
// place left for such a block.
void take_free_stretches(std::size_t size)
{
    void* end = sbrk(0);
    for (;;) {
        void* block = malloc(size);
        if (block == nullptr || block >= end) {
            free(block);
            return;
        }
    }
}

// In a fresh child, under the given address-space limit (none for 0):
// prepares the given bytes, then obtains the first array as the run does.
// Exits with
// 1 for a block on a huge page boundary, plus 2 when its mapping asks for
// huge pages.
int huge_page_outcome(std::size_t prepared, rlim_t limit)
{
    ChildResult r = run_in_child([prepared, limit] {
        if (limit != 0) {
            rlimit lim = {limit, limit};
            setrlimit(RLIMIT_AS, &lim);
        }
        take_free_stretches(prepared - 4096);
        memory_setup();
        memory_prepare(prepared);
        auto block = reinterpret_cast<std::uintptr_t>(malloc(prepared - 4096));
        std::string flags = mapping_flags(block);
        exit((block % huge_page == 0 ? 1 : 0) + (flags.find(" hg") != std::string::npos ? 2 : 0));
    });
    return r.status;
}

} // namespace

// Without a limit on the address space, the prepared storage, and so the
// first array, begins on a huge page boundary in a mapping that asks for
// huge pages; under a limit, or for storage well short of a huge page, the
// heap is left as the allocator lays it out.
TEST(MemoryPrepare, StorageOnHugePagesOnlyWithoutAnAddressSpaceLimit)
{
    if (sysconf(_SC_PAGESIZE) != 4096 || !takes_huge_page_advice())
        GTEST_SKIP() << "this system has no huge pages for the heap";
    EXPECT_EQ(huge_page_outcome(4 * mib, 0), 3);
    EXPECT_EQ(huge_page_outcome(mib / 2, 0), 3);
    EXPECT_EQ(huge_page_outcome(4 * mib, rlim_t{1} << 34) & 2, 0);
    EXPECT_EQ(huge_page_outcome(mib / 2 - 4096, 0) & 2, 0);
}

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
