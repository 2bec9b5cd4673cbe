#include "platform/realtext.hpp"

#include <cstdio>
#include <cstdlib>

#include "platform/fpenv.hpp"

// The C library's conversions are correctly rounded to nearest; they may
// raise inexact or underflow on purpose, so they run with the traps held.

namespace {

int held_print(char* out, std::size_t room, const char* format, int width, int decimals, Real x)
{
    FpHeld saved;
    fp_hold(&saved);
    int written = snprintf(out, room, format, width, decimals, x);
    fp_restore(&saved);
    return written;
}

} // namespace

Real real_from_decimal(const char* text)
{
    FpHeld saved;
    fp_hold(&saved);
    Real v = strtold(text, nullptr);
    fp_restore(&saved);
    return v;
}

int real_fixed(char* out, std::size_t room, int width, int decimals, Real x)
{
    return held_print(out, room, "%*.*Lf", width, decimals, x);
}

int real_exponent(char* out, std::size_t room, int width, int decimals, Real x)
{
    return held_print(out, room, "%*.*LE", width, decimals, x);
}
