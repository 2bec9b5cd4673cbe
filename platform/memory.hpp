#pragma once

// The heap, tuned and prepared for the root finders.

#include <cstddef>

// Tunes the allocator for the root finders' pattern: work arrays of up to
// 1 MiB obtained and released several times in every pass. Called once at
// the start, beside fp_setup.
void memory_setup();

// Backs the given bytes of heap with memory before the run fills them: one
// call instead of a page fault a page, in huge pages from half a MiB on
// when the address space has no limit. Where that fails the heap is left
// as it was, and the allocations that follow meet any shortage themselves.
void memory_prepare(std::size_t bytes);
