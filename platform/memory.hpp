#pragma once

// The heap, tuned and prepared for the root finders.

#include <cstddef>

// Tunes the allocator for the root finders' pattern: work arrays of up to
// 1 MiB obtained and released several times in every pass. Called once at
// the start, beside fp_setup.
void memory_setup();

// Gives the heap the given bytes of storage already backed by memory, kept
// for the allocations that follow, so that a run that is about to fill that
// much pays one call instead of a page fault for every page; from half a
// MiB on, without a limit on the address space, it is rounded up to whole
// huge pages and asks for them, which the kernel backs far faster than small
// ones. Storage that
// cannot be had, or a system that cannot back it in advance, leaves the heap
// as it was: the allocations that follow meet any shortage themselves.
void memory_prepare(std::size_t bytes);
