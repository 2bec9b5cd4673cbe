#pragma once

#include <cstdint>

// The number of decimal digits of v, 1 for 0.
inline int digit_count(std::uint64_t v)
{
    int n = 1;
    for (std::uint64_t p = 10; n < 20 && v >= p; p *= 10)
        n++;
    return n;
}

// Writes v in decimal at text[len], with leading zeros to at least at_least
// digits (at most 20), and returns the new length. The digits go straight to
// their places from the last one: a loop of a known count.
inline int put_digits(char* text, int len, std::uint64_t v, int at_least)
{
    int n = digit_count(v);
    if (n < at_least)
        n = at_least;
    for (int i = len + n; i > len; v /= 10)
        text[--i] = static_cast<char>('0' + v % 10);
    return len + n;
}
