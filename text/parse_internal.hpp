#pragma once

// The reader's own steps, by name: for its tests, not for other callers.

#include <cstdint>

#include "real/real.hpp"

// The value of a filtered piece: the numerator before the first "/", the
// denominator after it, one division; no "/" is a plain decimal.
Real parse_real_fraction(const char* text);
// decimal_prefix on the whole text, to at most line_max characters.
Real text_to_real(const char* text);
// The index of the first ch in text, or -1.
int16_t find_char(char ch, const char* text);
// src[start..end], both ends included, into dest; an end past src or
// negative (compared unsigned) runs the copy to the end of src.
void copy_range(char* dest, const char* src, int16_t start, int16_t end);

// 1 if ch is one of the characters of set (its terminating zero excluded).
constexpr int16_t char_in_set(char ch, const char* set)
{
    for (int16_t i = 0; set[i] != 0; i++)
        if (set[i] == ch)
            return 1;
    return 0;
}
