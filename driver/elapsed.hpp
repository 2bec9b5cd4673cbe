#pragma once

// The clock's readings and the time text of the report.

#include <cstdint>

// One reading of the clock. Its fields are read by name only: nothing
// depends on their order.
struct TimeOfDay {
    uint8_t minutes;    // 0-59
    uint8_t hours;      // 0-23
    uint8_t hundredths; // 0-99
    uint8_t seconds;    // 0-59
};

// Size of the buffer for the time text: 19 characters and the zero.
constexpr int elapsed_text_size = 20;

// The local time of day, to the hundredth.
void clock_read(TimeOfDay& t);

// The seconds between two readings of the search; a second reading earlier
// in the day means the search ran past midnight, and a day is added.
long double search_duration(TimeOfDay t1, TimeOfDay t2);

// The elapsed time is the machine's long double, not Real: it is no part of
// the root's arithmetic, and its text to the hundredth is the same in the
// x87's format and in the 128-bit one of other machines.

// "1 h 2 min 5,07 s", leaving out each zero part; "" below a hundredth.
// Never more than 19 characters: values outside 0..86399.99 are held to it.
void format_elapsed(long double x, char text[elapsed_text_size]);
