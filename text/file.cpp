#include "text/file.hpp"

#include <cstdlib>

#include "platform/outfile.hpp"
#include "text/block.hpp"
#include "text/format.hpp"

namespace {

// The file is written in blocks of this size, from the heap: fewer and
// larger writes cost the file system less, and the stack stays small.
constexpr size_t file_block_size = 64 * 1024;

void write_to_file(void* file, const char* text, size_t n)
{
    outfile_write(*static_cast<OutFile*>(file), text, n);
}

} // namespace

bool poly_save(const char* name, Polynomial poly, int16_t precision, HeldListing* listing)
{
    // Each text with its space takes at most complex_text_size bytes.
    size_t most = static_cast<size_t>(poly.degree + 1) * complex_text_size;
    char* file_text = static_cast<char*>(malloc(file_block_size));
    if (file_text == nullptr)
        return false;
    OutFile file;
    if (!outfile_open(file, name, most)) {
        free(file_text);
        return false;
    }
    TextBlock block;
    block_begin(block, write_to_file, &file, file_text, file_block_size);
    for (int16_t i = poly.degree; i >= 0; i--) {
        char t[complex_text_size];
        int16_t n = complex_format(poly.coef[i], t, precision);
        block_append(block, t, static_cast<size_t>(n));
        block_append(block, " ", 1);
        if (listing != nullptr)
            listing_add(*listing, t, n);
    }
    block_write(block);
    free(file_text);
    return outfile_close(file);
}
