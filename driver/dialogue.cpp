/*
 * Prompts on standard error and reads the degree, then one coefficient per power from the highest
 * down to the constant term. The degree comes first because its read leaves the rest of that line
 * in the stream, which the coefficient loop discards before it takes the first coefficient. Input
 * ending in either step stops the program.
 */
#include "driver/dialogue.hpp"

#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "driver/input.hpp"
#include "platform/console.hpp"
#include "platform/digits.hpp"
#include "platform/fatal.hpp"
#include "platform/fdwrite.hpp"
#include "platform/messages.hpp"
#include "text/parse.hpp"

namespace {

[[noreturn]] void input_ended()
{
    fatal_stop(stderr, stop_input_ended.text);
}

void read_line(ConsoleIn& in, char* line, int keep, int& length)
{
    if (!input_line_length(in, line, keep, length))
        input_ended();
}

bool read_free(const char* line, int, Complex& value)
{
    value = complex_parse(line);
    return true;
}

// "Coeficiente do termo de grau %d : ", formed in place and written at once.
void write_coefficient_prompt(int32_t i)
{
    constexpr size_t lead_length = sizeof text_coefficient_prompt - 1;
    constexpr size_t end_length = sizeof text_coefficient_prompt_end - 1;
    // Twenty digits hold any 64-bit value; no terminating zero is stored, since the write takes a
    // length.
    char prompt[lead_length + 20 + end_length];
    memcpy(prompt, text_coefficient_prompt, lead_length);
    int used = put_digits(prompt, static_cast<int>(lead_length), static_cast<uint64_t>(i), 1);
    memcpy(prompt + used, text_coefficient_prompt_end, end_length);
    fd_write_all(STDERR_FILENO, prompt, static_cast<size_t>(used) + end_length);
}

} // namespace

const CoefficientReading free_reading = {line_max, read_free};

int16_t dialogue_degree(ConsoleIn& in)
{
    console_write(stderr, text_degree_prompt);
    int16_t degree = 0;
    DegreeRead read = input_degree(in, degree);
    if (read == DegreeRead::absent)
        input_ended();
    if (read == DegreeRead::invalid)
        fatal_stop(stderr, stop_invalid_degree.text);
    return degree;
}

void dialogue_coefficients(ConsoleIn& in, Polynomial p, const CoefficientReading& reading)
{
    char line[coefficient_keep_max + 1];
    // Capped at the buffer, whose extra byte takes the terminating zero.
    int keep = reading.keep < coefficient_keep_max ? reading.keep : coefficient_keep_max;
    int length;
    bool line_of_degree = true;
    fputs("\n", stderr);
    for (int32_t i = p.degree; i >= 0; i--) {
        // A refused line asks again for the same power, with the flag already cleared, so no
        // further line is dropped.
        do {
            write_coefficient_prompt(i);
            // The first line read is the rest of the degree's own line.
            if (line_of_degree) {
                // After "2 7" this takes " 7", which the next read overwrites.
                read_line(in, line, keep, length);
                line_of_degree = false;
            }
            read_line(in, line, keep, length);
        } while (!reading.read(line, length, p.coef[i]));
    }
}
