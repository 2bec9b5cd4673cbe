#include "driver/input.hpp"

#include <cstdlib>

#include "platform/console.hpp"
#include "platform/digits.hpp"
#include "platform/fatal.hpp"
#include "platform/messages.hpp"
#include "text/polyline.hpp"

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
    int length;
    return input_line_length(in, line, line_max, length);
}

bool input_line_length(ConsoleIn& in, char* line, int keep, int& length)
{
    int n = 0;
    length = 0;
    int c = console_getc(in);
    while (c != EOF && c != '\n') {
        // Counted no further than one past what is kept: only whether a
        // line was longer matters.
        if (length <= keep)
            length++;
        if (n < keep)
            line[n++] = static_cast<char>(c);
        c = console_getc(in);
    }
    line[n] = '\0';
    return length > 0 || c == '\n';
}

namespace {

// Room for one more byte, doubled when the line fills it.
void grow_for_one_more(LongLine& line)
{
    if (line.length < line.room)
        return;
    std::size_t room = line.room == 0 ? 256 : line.room * 2;
    void* grown = realloc(line.text, room);
    if (grown == nullptr)
        fatal_stop(stderr, stop_no_memory.text);
    line.text = static_cast<char*>(grown);
    line.room = room;
}

} // namespace

bool input_long_line(ConsoleIn& in, LongLine& line)
{
    line.length = 0;
    line.blanks = 0;
    line.comment = false;
    int c = console_getc(in);
    if (c == EOF)
        return false;
    for (; c != EOF && c != '\n'; c = console_getc(in)) {
        if (line.length == 0 && polyline_blank(c)) {
            line.blanks++;
        } else if (line.length == 0 && c == '#') {
            line.comment = true;
        } else if (!line.comment) {
            grow_for_one_more(line);
            line.text[line.length++] = static_cast<char>(c);
        }
    }
    if (line.length > 0 && line.text[line.length - 1] == '\r')
        line.length--;
    return true;
}

void input_long_line_free(LongLine& line)
{
    free(line.text);
    line = {nullptr, 0, 0, 0, false};
}
