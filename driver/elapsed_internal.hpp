#pragma once

// A step of the elapsed time on its own: for its tests, not for callers.

#include <cstdint>

// Seconds from the first reading to the second: the field differences, with
// no carry between fields, as ((dh*3600 + dm*60) + ds) + dc/100. Negative
// when the second reading is earlier in the day.
long double elapsed_seconds(uint8_t h1, uint8_t m1, uint8_t s1, uint8_t c1, uint8_t h2, uint8_t m2,
                            uint8_t s2, uint8_t c2);
