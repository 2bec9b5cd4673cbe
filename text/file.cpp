#include "text/file.hpp"

#include <cstdio>

#include "platform/outfile.hpp"
#include "text/block.hpp"
#include "text/format.hpp"

namespace {

// The file is written in blocks of this size: fewer and larger writes cost
// the file system less than the stream's own 4 KiB.
constexpr size_t file_block_size = 64 * 1024;

} // namespace

int16_t poly_save(const char* name, Polynomial poly, int16_t precision, HeldListing* listing)
{
    OutFile file;
    if (!outfile_open(file, name))
        return 0;
    char file_text[file_block_size];
    TextBlock block;
    block_begin(block, file.stream, file_text, sizeof file_text);
    for (int16_t i = poly.degree; i >= 0; i--) {
        char t[complex_text_size];
        int16_t n = complex_format(poly.coef[i], t, precision);
        block_append(block, t, static_cast<size_t>(n));
        block_append(block, " ", 1);
        if (listing != nullptr)
            listing_add(*listing, t, n);
    }
    block_write(block);
    return outfile_close(file) ? 1 : 0;
}
