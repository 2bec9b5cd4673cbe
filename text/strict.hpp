#pragma once

// The strict reader of the coefficient notation: a text is read whole or
// refused at the first character it does not understand, never guessed.

#include <cstdint>

#include "complex/complex.hpp"

// The notation: a real part and an imaginary part marked with "i" or "I",
// in either order, the second joined to the first by its sign; blanks may
// stand around that sign, after a leading one and before the mark. Each
// part is a decimal, or two joined by "/" as a fraction; a decimal has
// digits with at most one point or comma, then an exponent ("e" or "E", a
// sign, digits) when it likes: 3, -2.5, 1,5, 2.5E+2, 1e-3, 3-2i, 2i-3, i,
// -i, 1/3+2/3i. At most strict_digits_max digits in a decimal.
constexpr int32_t strict_digits_max = 256;

// The longest line strict_line takes; a longer one is refused whole.
constexpr int32_t strict_line_max = 200;

enum class StrictStatus {
    read,             // a number, from where it was asked to where it ends
    refused,          // none: refused is the first character not understood
    out_of_range,     // a number beyond the largest finite value
    zero_denominator, // a fraction whose denominator is zero
    empty,            // strict_line: nothing but blanks
    too_long,         // strict_line: more than strict_line_max characters
};

struct StrictRead {
    StrictStatus status;
    Complex value; // when read: each part correctly rounded, +0 where absent
    int32_t end;   // just past the number, where a caller goes on
    // The first character not understood, n for the end of the text: where
    // the reading gave up. After a number read, the furthest point that a
    // longer reading reached ("1+2e" read as 1 gives up at its end).
    int32_t refused;
};

// Reads one number of the notation that begins at text[at], of the n
// characters of text, as far as the notation goes: "2.5e-3 x^10" reads
// 2.5e-3 and ends at the blank, "(1-2i)" from at = 1 ends at ")", "1 + 2x"
// reads 1 (a second real part is no part of it). Nothing is skipped before
// the number.
StrictRead strict_number(const char* text, int32_t n, int32_t at);

// A whole line of n characters: blanks around one number, nothing else.
// The status is read only when all of it is understood; when refused,
// refused is the first character that is not.
StrictRead strict_line(const char* text, int32_t n);
