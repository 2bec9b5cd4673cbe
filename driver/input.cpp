#include "driver/input.hpp"

#include "platform/console.hpp"
#include "platform/digits.hpp"

namespace {

// The white space that "%d" skips.
bool is_space(int c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The largest magnitude of a degree, |INT16_MIN|.
constexpr std::uint64_t magnitude_cap = std::uint64_t{INT16_MAX} + 1;

} // namespace

DegreeRead input_degree(ConsoleIn& in, int16_t& degree)
{
    int c = console_getc(in);
    while (is_space(c))
        c = console_getc(in);
    if (c == EOF)
        return DegreeRead::absent;
    bool negative = c == '-';
    if (is_sign(c))
        c = console_getc(in);
    if (!is_digit(c)) {
        if (c != EOF)
            console_ungetc(c, in);
        return DegreeRead::invalid;
    }
    // The magnitude is capped just past the range, so a long run of digits
    // cannot overflow while it is still read to its end.
    std::uint64_t magnitude = 0;
    while (is_digit(c)) {
        if (magnitude <= magnitude_cap)
            magnitude = append_digit(magnitude, c);
        c = console_getc(in);
    }
    if (c != EOF)
        console_ungetc(c, in);
    auto value = static_cast<int32_t>(magnitude);
    if (negative)
        value = -value;
    if (value < INT16_MIN || value > INT16_MAX)
        return DegreeRead::invalid;
    degree = static_cast<int16_t>(value);
    return DegreeRead::read;
}

bool input_line(ConsoleIn& in, char line[line_size])
{
    int n = 0;
    bool any = false;
    int c = console_getc(in);
    while (c != EOF && c != '\n') {
        any = true;
        if (n < line_max)
            line[n++] = static_cast<char>(c);
        c = console_getc(in);
    }
    line[n] = '\0';
    return any || c == '\n';
}
