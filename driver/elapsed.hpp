#pragma once

// The clock's readings and the time text of the report.

#include <cstddef>
#include <cstdint>

// One reading of the clock. The record's layout is fixed: two 16-bit words,
// hours:minutes and seconds:hundredths, each with its low byte first. The
// code reads the fields by name only, so the order costs nothing.
struct TimeOfDay {
    uint8_t minutes;    // 0-59
    uint8_t hours;      // 0-23
    uint8_t hundredths; // 0-99
    uint8_t seconds;    // 0-59
};
static_assert(offsetof(TimeOfDay, minutes) == 0 && offsetof(TimeOfDay, hours) == 1 &&
                  offsetof(TimeOfDay, hundredths) == 2 && offsetof(TimeOfDay, seconds) == 3 &&
                  sizeof(TimeOfDay) == 4,
              "the reading's layout is fixed");

// Size of the buffer for the time text: 19 characters and the zero.
constexpr int elapsed_text_size = 20;

// The local time of day, to the hundredth.
void clock_read(TimeOfDay& t);

// The seconds between two readings of the search; a second reading earlier
// in the day means the search ran past midnight, and a day is added.
long double search_duration(TimeOfDay t1, TimeOfDay t2);

// "1 h 2 min 5,07 s", leaving out each zero part; "" below a hundredth.
// Never more than 19 characters: values outside 0..86399.99 are held to it.
void format_elapsed(long double x, char text[elapsed_text_size]);
