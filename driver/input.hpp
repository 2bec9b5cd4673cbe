#pragma once

// The reading of the degree and of the coefficient lines from a stream.

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "platform/console.hpp"
#include "text/parse.hpp"

// An input line keeps at most line_max characters; the rest of a longer line
// is read and dropped. The buffer holds them and the terminating zero.
constexpr int line_size = line_max + 1;

enum class DegreeRead {
    read,
    invalid, // no integer where the degree stands, or one outside 16 bits
    absent,  // the input ended, or could not be read, before any non-blank
};

// Reads a degree as "%d" does: white space (line ends included) skipped, an
// optional sign, decimal digits; reading stops right after the last digit.
DegreeRead input_degree(ConsoleIn& in, int16_t& degree);

// Reads one line without its line end into line, keeping its first 100
// characters. A last line without a line end is still a line; false only
// when the input ended before any character of a line.
bool input_line(ConsoleIn& in, char line[line_size]);
// The same keeping the first keep characters; length is the line's, or
// keep + 1 for a longer line (whose characters beyond keep are dropped).
bool input_line_length(ConsoleIn& in, char* line, int keep, int& length);

// A line of any length, kept from its first non-blank character (a blank as
// polyline_blank has it): the blanks before it are counted, not kept, and a line
// whose first non-blank character is "#" is not kept at all. One carriage
// return before the line end is dropped. The storage grows to the longest
// line kept and is reused for the next.
struct LongLine {
    char* text;
    std::size_t length; // of the text kept
    std::size_t room;
    std::size_t blanks; // before the text
    bool comment;
};

// Reads the next line into line; false only when the input ended before
// any character of a line. Storage that cannot be had is the memory stop.
bool input_long_line(ConsoleIn& in, LongLine& line);
void input_long_line_free(LongLine& line);
