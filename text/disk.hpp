#pragma once

// The texts of a root's disk: its radius rounded up to two digits, and the
// parts of its center to the digits that radius guarantees.

#include <cstdint>

#include "real/real.hpp"

// Room for one text: a sign, 19 digits, a point, "0.0000" or "e-4951".
constexpr int disk_text_size = 32;
// The most significant digits a part is written with: the 80-bit value
// holds a little over 19.
constexpr int disk_digits_max = 19;
// The place of a radius of zero: no digit is ruled out by it.
constexpr int32_t disk_place_none = INT32_MIN / 2;
// The place of an infinite radius: every digit is.
constexpr int32_t disk_place_all = INT32_MAX / 2;

// The radius r >= 0 with two digits, rounded up so that it stays a bound:
// "2.1e-19"; "0" for zero.
int disk_radius_text(char out[disk_text_size], Real r);

// The place of the last digit that a radius written as disk_radius_text
// writes it allows: the smallest q with 10^q >= 2R. A root then lies within
// one unit of the last digit written (R, plus half a unit of rounding).
int32_t disk_place(const char* radius_text);

// x rounded at the place 10^q (at most disk_digits_max significant digits):
// "-1.4142135623730950488"-like in fixed notation from 10^-5 to below 10^19
// when q <= 0, else "1.23e+06"-like; "0" when it rounds to zero.
int disk_part_text(char out[disk_text_size], Real x, int32_t q);
