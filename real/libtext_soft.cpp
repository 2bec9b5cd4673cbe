/*
 * Hands the three conversions to the software type's own routines, arguments unchanged, and
 * returns what those return.
 */
#include "real/libtext.hpp"

#include "real/softtext.hpp"

Real library_decimal(const char* text)
{
    return soft_from_decimal(text);
}

int library_fixed(char* out, std::size_t room, int width, int decimals, Real x)
{
    return soft_fixed(out, room, width, decimals, x);
}

int library_exponent(char* out, std::size_t room, int width, int decimals, Real x)
{
    return soft_exponent(out, room, width, decimals, x);
}
