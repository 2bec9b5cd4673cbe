#include "driver/input.hpp"
#include "driver/run.hpp"
#include "platform/fatal.hpp"
#include "text/parse.hpp"

#include <cstdio>

namespace {

[[noreturn]] void input_ended()
{
    fatal_stop(stderr, "\n\n\aERRO: Fim inesperado da entrada.\n");
}

void read_line(char line[line_size])
{
    if (!input_line(stdin, line))
        input_ended();
}

} // namespace

int16_t dialogue_degree()
{
    fputs("\nGrau da equaçâo? ", stderr);
    int16_t degree = 0;
    DegreeRead read = input_degree(stdin, degree);
    if (read == degree_absent)
        input_ended();
    if (read == degree_invalid)
        fatal_stop(stderr, "\n\n\aERRO: Grau inválido.\n");
    return degree;
}

void dialogue_coefficients(Polynomial p)
{
    char line[line_size];
    fputs("\n", stderr);
    for (int32_t i = p.degree; i >= 0; i--) {
        fprintf(stderr, "Coeficiente do termo de grau %d : ", i);
        // The first line read is the rest of the degree's own line.
        if (i == p.degree)
            read_line(line);
        read_line(line);
        p.coef[i] = complex_parse(line);
    }
}
