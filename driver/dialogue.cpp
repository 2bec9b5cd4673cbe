#include "driver/input.hpp"
#include "driver/run.hpp"
#include "platform/fatal.hpp"
#include "platform/fdwrite.hpp"
#include "real/digits.hpp"
#include "text/parse.hpp"

#include <cstdio>
#include <cstring>
#include <unistd.h>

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

// "Coeficiente do termo de grau %d : ", formed in place and written at once.
void write_coefficient_prompt(int32_t i)
{
    static constexpr char lead[] = "Coeficiente do termo de grau ";
    static constexpr size_t lead_length = sizeof lead - 1;
    char prompt[lead_length + 24];
    memcpy(prompt, lead, lead_length);
    int used = put_digits(prompt, static_cast<int>(lead_length), static_cast<uint64_t>(i), 1);
    memcpy(prompt + used, " : ", 3);
    fd_write_all(STDERR_FILENO, prompt, static_cast<size_t>(used) + 3);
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
        write_coefficient_prompt(i);
        // The first line read is the rest of the degree's own line.
        if (i == p.degree)
            read_line(line);
        read_line(line);
        p.coef[i] = complex_parse(line);
    }
}
