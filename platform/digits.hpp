#pragma once

#include <cstdint>

// Writes v in decimal at text[len], with leading zeros to at least at_least
// digits (at most 20), and returns the new length.
inline int put_digits(char* text, int len, std::uint64_t v, int at_least)
{
    char digits[20];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v > 0 || n < at_least);
    while (n > 0)
        text[len++] = digits[--n];
    return len;
}
