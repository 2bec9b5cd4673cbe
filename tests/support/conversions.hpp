#pragma once

#include <string>

// The decimal conversions a build makes, one line of output for each line
// of input, so that two builds (two C libraries) can be held to each other:
// "F <significand> <sign and exponent>", both in hexadecimal, gives the
// value's texts as the report, the listing, the batch mode and the library
// write them; "D <text>" gives the bits the reader takes the text to, as the
// same two hexadecimal fields. Runs under the program's floating-point
// environment.
std::string conversion_lines(const std::string& input);
