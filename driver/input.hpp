#pragma once

#include <cstdint>
#include <cstdio>

// An input line keeps at most this many characters; the rest of a longer
// line is read and dropped.
constexpr int line_length = 100;
constexpr int line_size = line_length + 1;

// Reads a degree as "%d" does: white space (line ends included) skipped, an
// optional sign, decimal digits; reading stops right after the last digit.
// false when no integer stands there or it lies outside -32768..32767.
bool input_degree(FILE* in, int16_t& degree);

// Reads one line without its line end into line, keeping its first 100
// characters. A last line without a line end is still a line; false only
// when the input ended before any character of a line.
bool input_line(FILE* in, char line[line_size]);
