#pragma once

#include <cmath>

// Rounds an extended value to a 64-bit double and back. The store to a
// volatile double forces the x87 rounding (and its overflow trap) to happen
// here, and fwait delivers a pending trap before the value is used.
inline long double round_to_double(long double x)
{
    volatile double d = static_cast<double>(x);
    __asm__ volatile("fwait");
    return d;
}

// Square root of a double, taken in extended precision: the extended value
// nearest to the exact root of the double.
inline long double sqrt_of_double(long double d)
{
    return sqrtl(d);
}
