#include "text/listing.hpp"

#include <cstdio>

#include "text/format.hpp"

void poly_list(Polynomial poly, int16_t width, int16_t precision)
{
    // Wider than 16 bits so that a width near the 16-bit limit cannot wrap it.
    int col = 0;
    for (int16_t i = poly.degree; i >= 0; i--) {
        char t[complex_text_size];
        int16_t n = complex_format(poly.coef[i], t, precision);
        col = col + n + 2;
        if (col > width) {
            printf("\n  %s", t);
            col = n + 2;
        } else {
            printf("  %s", t);
        }
    }
}
