#pragma once

// A polynomial written on one line: its coefficients from the highest power
// down, separated by blanks (1 0 -2 -5), or a sum of terms in x or z
// (x^3 - 9x + 3, (1-2i)z^2 + z - i), terms in any order, the coefficients of
// one power added.

#include <cstddef>
#include <cstdint>

#include "poly/poly.hpp"

// The blanks between a line's numbers and terms.
constexpr bool polyline_blank(int c)
{
    return c == ' ' || c == '\t';
}

// The largest power a line may hold, the largest degree of a Polynomial.
constexpr int32_t polyline_max_power = INT16_MAX;

// Why a line was refused.
enum class LineFault {
    none,
    not_understood,        // a character the notation has not there
    line_ended,            // the line ends where a term must go on
    power_too_high,        // a power above polyline_max_power
    too_many_coefficients, // more coefficients than the largest degree has
    sum_out_of_range,      // the terms of one power add up beyond the range
    number_incomplete,     // a number cut short: "1e", "1/", "2.5e-"
    number_out_of_range,   // a number beyond the largest finite value
    zero_denominator,      // a fraction whose denominator is zero
    zero_polynomial,       // every coefficient zero: every number a root
};

// A line's fault and the byte of the line where it is (the line's length
// when it ended too soon; unused for a zero polynomial).
struct LineRead {
    LineFault fault;
    std::size_t at;
};

// Where the lines are read: storage kept from line to line, which grows to
// the largest polynomial and no further. poly.degree is the last line's.
struct PolyWork {
    Polynomial poly;
    int32_t room; // elements the storage holds; 0 before the first line
};

// Reads the length bytes of text, a line without its line end, into
// work.poly, the leading zeros left out: its degree is that of the highest
// nonzero coefficient. A line with an "x" or a "z" is a sum of terms. Each
// number is read by the strict reader (text/strict.hpp), whole: a line it
// refuses is refused at the character it names.
LineRead polyline_read(const char* text, std::size_t length, PolyWork& work);

// Releases the storage.
void polyline_free(PolyWork& work);
