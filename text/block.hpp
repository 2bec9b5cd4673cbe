#pragma once

#include <cstddef>
#include <cstdio>

// Text gathered in a block and handed to a stream at once, so that a long
// run of short texts costs one write per block instead of one per text.
constexpr size_t text_block_size = 4096;

struct TextBlock {
    FILE* stream;
    size_t used;
    char text[text_block_size];
};

void block_begin(TextBlock& block, FILE* stream);

// Appends n bytes; the block is written first when they would not fit.
void block_append(TextBlock& block, const char* text, size_t n);

// Writes what the block holds and empties it.
void block_write(TextBlock& block);
