#include "driver/elapsed.hpp"

#include <cmath>
#include <cstdio>

#include "driver/elapsed_internal.hpp"
#include "platform/clock.hpp"
#include "platform/messages.hpp"

namespace {

constexpr long double seconds_per_day = 86400.0L;
// The longest text, 23 h 59 min 59,99 s, is the 19 characters the buffer
// holds; anything longer is held to it.
constexpr long double longest_elapsed = 86399.99L;

void append(char* text, int& used, const char* format, int value)
{
    used += snprintf(text + used, static_cast<size_t>(elapsed_text_size - used), format, value);
}

} // namespace

void clock_read(TimeOfDay& t)
{
    clock_time_of_day(t.hours, t.minutes, t.seconds, t.hundredths);
}

long double elapsed_seconds(uint8_t h1, uint8_t m1, uint8_t s1, uint8_t c1, uint8_t h2, uint8_t m2,
                            uint8_t s2, uint8_t c2)
{
    long double dh = static_cast<long double>(h2) - static_cast<long double>(h1);
    long double dm = static_cast<long double>(m2) - static_cast<long double>(m1);
    long double ds = static_cast<long double>(s2) - static_cast<long double>(s1);
    long double dc = static_cast<long double>(c2) - static_cast<long double>(c1);
    return ((dh * 3600.0L + dm * 60.0L) + ds) + dc / 100.0L;
}

long double search_duration(TimeOfDay t1, TimeOfDay t2)
{
    long double x = elapsed_seconds(t1.hours, t1.minutes, t1.seconds, t1.hundredths, t2.hours,
                                    t2.minutes, t2.seconds, t2.hundredths);
    // The clock reads the time of day only: a second reading earlier in the
    // day was taken after midnight.
    if (x < 0.0L)
        x = x + seconds_per_day;
    return x;
}

void format_elapsed(long double x, char text[elapsed_text_size])
{
    if (std::isnan(x) || x < 0.0L)
        x = 0.0L;
    if (x > longest_elapsed)
        x = longest_elapsed;

    int h = static_cast<int>(truncl(x / 3600.0L));
    long double r1 = x - 3600.0L * h;
    int m = static_cast<int>(truncl(r1 / 60.0L));
    long double r2 = r1 - 60.0L * m;
    int s = static_cast<int>(truncl(r2));
    // To nearest, ties to even: rint rounds in the current mode, which the
    // program keeps at nearest. On x86 it is in line, with no maths library.
    int c = static_cast<int>(std::rint((r2 - s) * 100.0L));

    // A fraction of .995 or more rounds up to the next whole second; carried
    // so that the hundredths keep two digits.
    if (c == 100) {
        c = 0;
        s++;
        if (s == 60) {
            s = 0;
            m++;
            if (m == 60) {
                m = 0;
                h++;
            }
        }
    }

    int used = 0;
    text[0] = '\0';
    if (h != 0)
        append(text, used, text_hours, h);
    if (m != 0)
        append(text, used, text_minutes, m);
    if (s == 0 && c == 0)
        return;
    append(text, used, text_seconds, s);
    append(text, used, text_hundredths, c);
}
