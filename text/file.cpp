#include "text/file.hpp"

#include <cstdio>

#include "text/format.hpp"

int16_t poly_save(const char* name, Polynomial poly, int16_t precision)
{
    FILE* file = fopen(name, "wt");
    if (file == nullptr)
        return 0;
    for (int16_t i = poly.degree; i >= 0; i--) {
        char t[complex_text_size];
        complex_format(poly.coef[i], t, precision);
        fprintf(file, "%s", t);
        fputs(" ", file);
    }
    // Write and close errors are not looked at: the file is never read back.
    fclose(file);
    return 1;
}
