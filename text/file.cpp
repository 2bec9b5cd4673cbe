#include "text/file.hpp"

#include <cstdio>

#include "platform/outfile.hpp"
#include "text/block.hpp"
#include "text/format.hpp"

int16_t poly_save(const char* name, Polynomial poly, int16_t precision, HeldListing* listing)
{
    OutFile file;
    if (!outfile_open(file, name))
        return 0;
    TextBlock block;
    block_begin(block, file.stream);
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
