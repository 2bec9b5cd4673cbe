#include "text/listing.hpp"

#include <cstdio>

#include "text/block.hpp"
#include "text/format.hpp"

void poly_list(Polynomial poly, int16_t width, int16_t precision)
{
    // Each row is formed whole and written at once; a row longer than the
    // block, at a width far past the screen's, goes out in pieces.
    TextBlock row;
    block_begin(row, stdout);
    // Wider than 16 bits so that a width near the 16-bit limit cannot wrap it.
    int col = 0;
    for (int16_t i = poly.degree; i >= 0; i--) {
        char t[complex_text_size];
        int16_t n = complex_format(poly.coef[i], t, precision);
        col = col + n + 2;
        if (col > width) {
            block_write(row);
            block_append(row, "\n  ", 3);
            col = n + 2;
        } else {
            block_append(row, "  ", 2);
        }
        block_append(row, t, static_cast<size_t>(n));
    }
    block_write(row);
}
