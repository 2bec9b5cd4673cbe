#pragma once

// Text gathered in blocks before it is written.

#include <cstddef>
#include <cstdio>

// What takes a block's text: each full block, then the last.
using BlockHand = void (*)(void* to, const char* text, size_t n);

// Text gathered in a block and handed on at once, so that a long run of
// short texts costs one write per block instead of one per text.
struct TextBlock {
    BlockHand hand;
    void* to;   // what hand writes to
    char* text; // the caller's storage
    size_t size;
    size_t used;
};

// Each block written to the stream.
void block_begin(TextBlock& block, FILE* stream, char* storage, size_t size);
// Each block given to hand with to.
void block_begin(TextBlock& block, BlockHand hand, void* to, char* storage, size_t size);

// Appends n bytes, at most the block's size; the block is written first when
// they would not fit.
void block_append(TextBlock& block, const char* text, size_t n);

// Writes what the block holds and empties it.
void block_write(TextBlock& block);
