/*
 * Gathers short texts in the caller's storage and hands them on when the next would not fit; the
 * rest waits for a final block_write.
 */
#include "text/block.hpp"

#include <cstring>

namespace {

void write_to_stream(void* stream, const char* text, size_t n)
{
    fwrite(text, 1, n, static_cast<FILE*>(stream));
}

} // namespace

void block_begin(TextBlock& block, FILE* stream, char* storage, size_t size)
{
    block_begin(block, write_to_stream, stream, storage, size);
}

void block_begin(TextBlock& block, BlockHand hand, void* to, char* storage, size_t size)
{
    block.hand = hand;
    block.to = to;
    block.text = storage;
    block.size = size;
    block.used = 0;
}

void block_append(TextBlock& block, const char* text, size_t n)
{
    // An exact fit stays: at size 512 with 500 used, 12 bytes are kept, 13 send the 500 first.
    if (block.used + n > block.size)
        block_write(block);
    memcpy(block.text + block.used, text, n);
    block.used += n;
}

void block_write(TextBlock& block)
{
    // An empty block makes no call to hand.
    if (block.used > 0)
        block.hand(block.to, block.text, block.used);
    block.used = 0;
}
