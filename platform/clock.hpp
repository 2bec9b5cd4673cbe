#pragma once

// The system's clock.

#include <cstdint>

// The local time of day; the hundredths are the sub-second part, truncated.
void clock_time_of_day(uint8_t& hours, uint8_t& minutes, uint8_t& seconds, uint8_t& hundredths);
