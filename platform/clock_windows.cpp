/*
 * Reads the local time of day from Windows in a single call, so its fields belong together.
 */
#include "platform/clock.hpp"

#include <windows.h>

void clock_time_of_day(uint8_t& hours, uint8_t& minutes, uint8_t& seconds, uint8_t& hundredths)
{
    SYSTEMTIME now;
    GetLocalTime(&now);
    hours = static_cast<uint8_t>(now.wHour);
    minutes = static_cast<uint8_t>(now.wMinute);
    seconds = static_cast<uint8_t>(now.wSecond);
    // 987 milliseconds give 98.
    hundredths = static_cast<uint8_t>(now.wMilliseconds / 10);
}
