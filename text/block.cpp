#include "text/block.hpp"

#include <cstring>

void block_begin(TextBlock& block, FILE* stream, char* storage, size_t size)
{
    block.stream = stream;
    block.text = storage;
    block.size = size;
    block.used = 0;
}

void block_append(TextBlock& block, const char* text, size_t n)
{
    if (block.used + n > block.size)
        block_write(block);
    memcpy(block.text + block.used, text, n);
    block.used += n;
}

void block_write(TextBlock& block)
{
    if (block.used > 0)
        fwrite(block.text, 1, block.used, block.stream);
    block.used = 0;
}
