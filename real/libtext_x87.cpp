/*
 * Converts through the C library's long double routines.
 */
#include "real/libtext.hpp"

#include <cstdio>
#include <cstdlib>

Real library_decimal(const char* text)
{
    return strtold(text, nullptr);
}

int library_fixed(char* out, std::size_t room, int width, int decimals, Real x)
{
    // As snprintf does, returns the length the whole text needs, even when room cuts it short.
    return snprintf(out, room, "%*.*Lf", width, decimals, x);
}

int library_exponent(char* out, std::size_t room, int width, int decimals, Real x)
{
    return snprintf(out, room, "%*.*LE", width, decimals, x);
}
