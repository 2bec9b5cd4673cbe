#pragma once

// The reader's own steps, by name: for its tests, not for other callers.

#include <cstdint>

#include "real/real.hpp"

// The value of the first n characters of a filtered piece: the numerator
// before the first "/", the denominator after it, each read where it
// stands, one division; no "/" is a plain decimal.
Real fraction_value(const char* text, int16_t n);
// The index of the first ch in text, or -1.
int16_t find_char(char ch, const char* text);

// Whether ch is one of the characters of set (its terminating zero excluded).
constexpr bool char_in_set(char ch, const char* set)
{
    for (int16_t i = 0; set[i] != 0; i++)
        if (set[i] == ch)
            return true;
    return false;
}
