#include "text/file.hpp"

#include <cstdio>

#include "platform/outfile.hpp"
#include "text/format.hpp"

int16_t poly_save(const char* name, Polynomial poly, int16_t precision)
{
    OutFile file;
    if (!outfile_open(file, name))
        return 0;
    for (int16_t i = poly.degree; i >= 0; i--) {
        char t[complex_text_size];
        complex_format(poly.coef[i], t, precision);
        fprintf(file.stream, "%s", t);
        fputs(" ", file.stream);
    }
    return outfile_close(file) ? 1 : 0;
}
