#pragma once

// Decimal digits and signs, read and written.

#include <cstdint>

// A decimal digit; c may be a character or what getc returned.
constexpr bool is_digit(int c)
{
    return c >= '0' && c <= '9';
}

constexpr bool is_sign(int c)
{
    return c == '+' || c == '-';
}

// v with the digit c written after it, wrapping past 2^64.
constexpr std::uint64_t append_digit(std::uint64_t v, int c)
{
    return v * 10 + static_cast<std::uint64_t>(c - '0');
}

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
