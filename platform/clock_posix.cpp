#include "platform/clock.hpp"

#include <ctime>

void clock_time_of_day(uint8_t& hours, uint8_t& minutes, uint8_t& seconds, uint8_t& hundredths)
{
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    tm local;
    localtime_r(&now.tv_sec, &local);
    hours = static_cast<uint8_t>(local.tm_hour);
    minutes = static_cast<uint8_t>(local.tm_min);
    // A leap second (tm_sec 60) is folded into the second before it.
    seconds = static_cast<uint8_t>(local.tm_sec > 59 ? 59 : local.tm_sec);
    hundredths = static_cast<uint8_t>(now.tv_nsec / 10000000);
}
