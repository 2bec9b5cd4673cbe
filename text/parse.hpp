#pragma once

#include <cstdint>

#include "complex/complex.hpp"
#include "real/digits.hpp"

// Characters of one coefficient line; the reader looks at no more than this
// many characters of any text it is given.
constexpr int16_t line_max = 100;

// Reads one coefficient line in the free notation. Every text gives a value;
// a zero denominator is the floating-point stop.
Complex complex_parse(const char* text);
Real parse_real_fraction(const char* text);
Real text_to_real(const char* text);
// text_to_real on the first n characters of text (n at most line_max).
Real decimal_prefix(const char* text, int16_t n);
int16_t find_char(char ch, const char* text);
void copy_range(char* dest, const char* src, int16_t start, int16_t end);

// 1 if ch is one of the characters of set (its terminating zero excluded).
constexpr int16_t char_in_set(char ch, const char* set)
{
    for (int16_t i = 0; set[i] != 0; i++)
        if (set[i] == ch)
            return 1;
    return 0;
}
