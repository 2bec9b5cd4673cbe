#pragma once

// Text gathered in blocks before it is written.

#include <cstddef>
#include <cstdio>

// Text gathered in a block and handed to a stream at once, so that a long
// run of short texts costs one write per block instead of one per text.
struct TextBlock {
    FILE* stream;
    char* text; // the caller's storage
    size_t size;
    size_t used;
};

void block_begin(TextBlock& block, FILE* stream, char* storage, size_t size);

// Appends n bytes, at most the block's size; the block is written first when
// they would not fit.
void block_append(TextBlock& block, const char* text, size_t n);

// Writes what the block holds and empties it.
void block_write(TextBlock& block);
