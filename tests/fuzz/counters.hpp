#pragma once

#include <cstddef>
#include <cstdint>

// The fuzzer's coverage counters, for a target that runs its input in a
// forked child: the child's counts are copied back to the parent, so that
// the paths the child took guide the search.
size_t counters_size();
void counters_save(uint8_t* to);
// Each counter takes the larger of its own count and the child's.
void counters_merge(const uint8_t* from);
