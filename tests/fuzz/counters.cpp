#include "counters.hpp"

// The linker brackets the counters' section with these two symbols. This file
// is built without coverage instrumentation, whose own declarations of the
// same names would clash with these.
extern "C" uint8_t __start___sancov_cntrs[] __attribute__((weak, visibility("hidden")));
extern "C" uint8_t __stop___sancov_cntrs[] __attribute__((weak, visibility("hidden")));

size_t counters_size()
{
    return static_cast<size_t>(__stop___sancov_cntrs - __start___sancov_cntrs);
}

void counters_save(uint8_t* to)
{
    for (size_t i = 0; i < counters_size(); i++)
        to[i] = __start___sancov_cntrs[i];
}

void counters_merge(const uint8_t* from)
{
    for (size_t i = 0; i < counters_size(); i++)
        if (from[i] > __start___sancov_cntrs[i])
            __start___sancov_cntrs[i] = from[i];
}
