#include "platform/storage.hpp"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "platform/fatal.hpp"
#include "platform/messages.hpp"

void* storage_obtain(std::size_t count, std::size_t size)
{
    // A byte count past what an address can hold cannot be had either.
    void* storage = count > SIZE_MAX / size ? nullptr : malloc(count * size);
    if (storage == nullptr)
        fatal_stop(stderr, stop_no_memory.text);
    return storage;
}
