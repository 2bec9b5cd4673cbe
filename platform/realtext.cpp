#include "platform/realtext.hpp"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "platform/fpenv.hpp"

// The C library's conversions are correctly rounded to nearest; they may
// raise inexact or underflow on purpose, so they run with the traps held.
// Short decimals are worked out here instead, exactly, giving the library's
// bits without the hold.

namespace {

// A decimal of at most 19 significant digits is an integer m below 2^64,
// and 10^k for k up to 27 (5^27 < 2^64) is exact in the extended format:
// m / 10^k, one correctly rounded division, is then the nearest value.
constexpr int exact_digits = 19;
constexpr int exact_places = 27;

struct PowersOfTen {
    Real p[exact_places + 1];
};

constexpr PowersOfTen powers_of_ten()
{
    PowersOfTen t{};
    t.p[0] = real_one;
    for (int k = 1; k <= exact_places; k++)
        t.p[k] = t.p[k - 1] * real_from_int(10);
    return t;
}

constexpr PowersOfTen ten_to = powers_of_ten();

int held_print(char* out, std::size_t room, const char* format, int width, int decimals, Real x)
{
    FpHeld saved;
    fp_hold(&saved);
    int written = snprintf(out, room, format, width, decimals, x);
    fp_restore(&saved);
    return written;
}

// The value of an optional sign and digits with at most one point, when it
// has at most 19 significant digits and 27 places; false otherwise.
bool short_decimal(const char* text, Real& v)
{
    const char* c = text;
    bool negative = *c == '-';
    if (*c == '+' || *c == '-')
        c++;
    std::uint64_t m = 0;
    int significant = 0;
    int places = 0;
    bool point = false;
    for (; *c != 0; c++) {
        if (*c == '.') {
            point = true;
            continue;
        }
        if (significant > 0 || *c != '0')
            significant++;
        if (significant > exact_digits)
            return false;
        m = m * 10 + static_cast<std::uint64_t>(*c - '0');
        places += point;
    }
    if (places > exact_places)
        return false;
    v = real_from_int(m) / ten_to.p[places];
    if (negative)
        v = -v;
    return true;
}

} // namespace

Real real_from_decimal(const char* text)
{
    Real v;
    if (short_decimal(text, v))
        return v;
    FpHeld saved;
    fp_hold(&saved);
    v = strtold(text, nullptr);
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
