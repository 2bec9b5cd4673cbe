#pragma once

// The build's Real as the x87's long double and back, the same bits: what
// the tests that hold the program to the C library on the x87 format give
// it. Built where long double is that format.

#include "real/real.hpp"

long double to_native(Real x);
Real from_native(long double v);
