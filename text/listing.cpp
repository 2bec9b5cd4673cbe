#include "text/listing.hpp"

#include <cstdio>
#include <cstring>

#include "text/format.hpp"

namespace {

// A row is formed here and written at once; a row longer than this (a
// width far past the screen's) goes out in pieces of this size.
constexpr size_t row_buffer_size = 4096;

struct Row {
    char text[row_buffer_size];
    size_t used;
};

void write_row(Row& row)
{
    fwrite(row.text, 1, row.used, stdout);
    row.used = 0;
}

void append(Row& row, const char* text, size_t n)
{
    if (row.used + n > row_buffer_size)
        write_row(row);
    memcpy(row.text + row.used, text, n);
    row.used += n;
}

} // namespace

void poly_list(Polynomial poly, int16_t width, int16_t precision)
{
    Row row;
    row.used = 0;
    // Wider than 16 bits so that a width near the 16-bit limit cannot wrap it.
    int col = 0;
    for (int16_t i = poly.degree; i >= 0; i--) {
        char t[complex_text_size];
        int16_t n = complex_format(poly.coef[i], t, precision);
        col = col + n + 2;
        if (col > width) {
            write_row(row);
            append(row, "\n  ", 3);
            col = n + 2;
        } else {
            append(row, "  ", 2);
        }
        append(row, t, static_cast<size_t>(n));
    }
    write_row(row);
}
