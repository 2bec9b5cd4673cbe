/*
 * The path from two clock readings to a printed duration is checked stage by stage.
 * elapsed_seconds gives the signed difference, search_duration turns a negative one into a time
 * across midnight, and format_elapsed writes the result as hours, minutes, seconds and hundredths
 * with a decimal comma. The formatter is first tried alone on literal values, then on differences
 * that elapsed_seconds computed. Durations are compared exactly, so several expected values are
 * spelled as sums and quotients instead of decimal literals.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <string>

#include "driver/elapsed.hpp"
#include "driver/elapsed_internal.hpp"

namespace {

std::string text_of(long double x)
{
    char text[elapsed_text_size];
    // Filling the buffer first makes an empty result meaningful: a formatter that wrote nothing
    // for zero would leave the x's, and the comparison with "" would fail.
    memset(text, 'x', sizeof text);
    format_elapsed(x, text);
    return text;
}

struct TextRow {
    const char* name;
    long double seconds;
    const char* text;
};

TEST(FormatElapsed, Table)
{
    // Parts that are zero are left out, and hours and minutes each bring their own trailing blank,
    // so 120 seconds gives "2 min " with the blank kept. Seconds appear when either they or the
    // hundredths are nonzero: 120.5 gives "2 min 0,50 s". Hundredths take two digits, the other
    // numbers no leading zero.
    const TextRow rows[] = {
        {"nothing", 0.0L, ""},
        {"one hundredth", 0.01L, "0,01 s"},
        {"hundredths only", 0.55L, "0,55 s"},
        {"leading zero of hundredths", 3.05L, "3,05 s"},
        {"two-digit seconds", 12.34L, "12,34 s"},
        {"minutes and seconds", 75.5L, "1 min 15,50 s"},
        {"whole minutes keep their blank", 120.0L, "2 min "},
        {"zero seconds with hundredths", 120.5L, "2 min 0,50 s"},
        {"whole hour keeps its blank", 3600.0L, "1 h "},
        {"zero minutes left out", 3605.0L, "1 h 5,00 s"},
        {"every part", 3725.07L, "1 h 2 min 5,07 s"},
        {"longest text", 86399.99L, "23 h 59 min 59,99 s"},
        {"one second and a hundredth", 1.01L, "1,01 s"},
        {"ten hours", 36000.01L, "10 h 0,01 s"},
        {"hours and minutes only", 3720.0L, "1 h 2 min "},
        {"negative zero", -0.0L, ""},
    };
    for (const TextRow& r : rows)
        EXPECT_EQ(text_of(r.seconds), r.text) << r.name;
}

// Values no pair of readings of one day gives: the text stays within its
// 19 characters and says something sound.
TEST(FormatElapsed, OutsideOneDayStaysWithin19Characters)
{
    // Negative values and not-a-number give an empty text; a day or more is held at the longest
    // text. The last row is below a day, yet 86399.996 rounds to 8640000 hundredths, which would
    // be 24 h, so it is held there too.
    const TextRow rows[] = {
        {"negative", -1.0L, ""},
        {"negative day", -86399.99L, ""},
        {"hugely negative", -1e30L, ""},
        {"most negative", -LDBL_MAX, ""},
        {"negative infinity", -HUGE_VALL, ""},
        {"not a number", nanl(""), ""},
        {"a whole day", 86400.0L, "23 h 59 min 59,99 s"},
        {"over a day", 90000.0L, "23 h 59 min 59,99 s"},
        {"past the hour counter", 32768.0L * 3600.0L, "23 h 59 min 59,99 s"},
        {"largest", LDBL_MAX, "23 h 59 min 59,99 s"},
        {"infinity", HUGE_VALL, "23 h 59 min 59,99 s"},
        {"just under a day", 86399.996L, "23 h 59 min 59,99 s"},
    };
    for (const TextRow& r : rows) {
        std::string text = text_of(r.seconds);
        EXPECT_EQ(text, r.text) << r.name;
        EXPECT_LE(text.size(), 19u) << r.name;
    }
}

// Fractions that round to a whole hundred of hundredths carry into the
// second, the minute and the hour instead of writing "100".
TEST(FormatElapsed, HundredthsCarry)
{
    // Rounding has to come before the split into parts. 59.996 rounds to 6000 hundredths, exactly
    // one minute with nothing over, hence "1 min " with no seconds; 61.999 rounds to 6200, hence
    // "1 min 2,00 s".
    const TextRow rows[] = {
        {"into the second", 0.996L, "1,00 s"},
        {"into the minute", 59.996L, "1 min "},
        {"into the hour", 3599.996L, "1 h "},
        {"into seconds after minutes", 61.999L, "1 min 2,00 s"},
    };
    for (const TextRow& r : rows)
        EXPECT_EQ(text_of(r.seconds), r.text) << r.name;
}

// Every hundredth of a day, as elapsed_seconds gives it from midnight,
// against the text written out from whole numbers.
TEST(FormatElapsed, EveryHundredthOfADay)
{
    int wrong = 0;
    // The step of 7 shares no factor with 8640000, so each value of the hundredths, seconds,
    // minutes and hours still turns up at a seventh of the cost. Five failures end the loop, which
    // keeps a general breakage from flooding the log.
    for (int k = 0; k < 8640000 && wrong < 5; k += 7) {
        // k counts hundredths since midnight: 360000 to the hour, 6000 to the minute, 100 to the
        // second. For k = 372505 the parts are 1, 2, 5 and 5, and the text is "1 h 2 min 5,05 s".
        int h = k / 360000;
        int m = k / 6000 % 60;
        int s = k / 100 % 60;
        int c = k % 100;
        std::string expected;
        if (h != 0)
            expected += std::to_string(h) + " h ";
        if (m != 0)
            expected += std::to_string(m) + " min ";
        if (s != 0 || c != 0)
            expected += std::to_string(s) + "," + (c < 10 ? "0" : "") + std::to_string(c) + " s";
        // With midnight as the first reading the difference is the time of day itself, carrying
        // whatever rounding elapsed_seconds really produces. The casts lose nothing, as no part
        // exceeds 99.
        long double x = elapsed_seconds(0, 0, 0, 0, static_cast<uint8_t>(h), static_cast<uint8_t>(m),
                                        static_cast<uint8_t>(s), static_cast<uint8_t>(c));
        std::string text = text_of(x);
        if (text != expected) {
            ADD_FAILURE() << k << " hundredths: \"" << text << "\" instead of \"" << expected << '"';
            wrong++;
        }
    }
}

// A reading written as hours, minutes, seconds and hundredths.
struct Clock {
    uint8_t h, m, s, c;
};

// In the plain table, seconds is the raw difference; in the midnight table it is the difference
// after the day has been added.
struct Readings {
    const char* name;
    Clock from, to;
    long double seconds;
    const char* text;
};

long double elapsed_of(const Readings& r)
{
    // The earlier reading goes first; swapping the two would flip the sign.
    return elapsed_seconds(r.from.h, r.from.m, r.from.s, r.from.c, r.to.h, r.to.m, r.to.s, r.to.c);
}

TimeOfDay time_of_day(Clock t)
{
    // Designators must follow the member order of TimeOfDay, which is not that of Clock. A
    // positional list in Clock's order would put the hours into the minutes without any error.
    return {.minutes = t.m, .hours = t.h, .hundredths = t.c, .seconds = t.s};
}

TEST(ElapsedSeconds, Table)
{
    // Each expected value is the whole seconds plus the hundredths divided
    // by 100, the one rounding the difference may have.
    const Readings rows[] = {
        {.name = "equal readings",
         .from = {10, 0, 0, 0},
         .to = {10, 0, 0, 0},
         .seconds = 0.0L,
         .text = ""},
        {.name = "one hundredth",
         .from = {10, 0, 0, 0},
         .to = {10, 0, 0, 1},
         .seconds = 1.0L / 100.0L,
         .text = "0,01 s"},
        {.name = "hundredths only",
         .from = {10, 0, 0, 20},
         .to = {10, 0, 0, 75},
         .seconds = 55.0L / 100.0L,
         .text = "0,55 s"},
        {.name = "seconds and hundredths",
         .from = {9, 30, 10, 0},
         .to = {9, 30, 13, 5},
         .seconds = 3.0L + 5.0L / 100.0L,
         .text = "3,05 s"},
        {.name = "across a minute",
         .from = {9, 30, 50, 10},
         .to = {9, 31, 2, 44},
         .seconds = 12.0L + 34.0L / 100.0L,
         .text = "12,34 s"},
        {.name = "minute and a half",
         .from = {9, 0, 0, 0},
         .to = {9, 1, 15, 50},
         .seconds = 75.5L,
         .text = "1 min 15,50 s"},
        {.name = "two minutes",
         .from = {9, 58, 30, 0},
         .to = {10, 0, 30, 0},
         .seconds = 120.0L,
         .text = "2 min "},
        {.name = "two minutes and a half second",
         .from = {0, 0, 0, 0},
         .to = {0, 2, 0, 50},
         .seconds = 120.5L,
         .text = "2 min 0,50 s"},
        {.name = "one hour",
         .from = {1, 0, 0, 0},
         .to = {2, 0, 0, 0},
         .seconds = 3600.0L,
         .text = "1 h "},
        {.name = "hour and seconds",
         .from = {1, 0, 0, 0},
         .to = {2, 0, 5, 0},
         .seconds = 3605.0L,
         .text = "1 h 5,00 s"},
        {.name = "every part",
         .from = {0, 0, 0, 0},
         .to = {1, 2, 5, 7},
         .seconds = 3725.0L + 7.0L / 100.0L,
         .text = "1 h 2 min 5,07 s"},
        {.name = "whole day less a hundredth",
         .from = {0, 0, 0, 0},
         .to = {23, 59, 59, 99},
         .seconds = 86399.0L + 99.0L / 100.0L,
         .text = "23 h 59 min 59,99 s"},
        {.name = "hundredths borrow from the second",
         .from = {10, 0, 0, 50},
         .to = {10, 0, 1, 20},
         .seconds = 1.0L - 30.0L / 100.0L,
         .text = "0,70 s"},
        {.name = "one and a hundredth",
         .from = {10, 0, 0, 0},
         .to = {10, 0, 1, 1},
         .seconds = 1.0L + 1.0L / 100.0L,
         .text = "1,01 s"},
        {.name = "ten hours",
         .from = {8, 0, 0, 0},
         .to = {18, 0, 0, 1},
         .seconds = 36000.0L + 1.0L / 100.0L,
         .text = "10 h 0,01 s"},
        {.name = "fields differ without carry",
         .from = {10, 59, 59, 99},
         .to = {11, 0, 0, 0},
         .seconds = 1.0L + -99.0L / 100.0L,
         .text = "0,01 s"},
    };
    for (const Readings& r : rows) {
        long double x = elapsed_of(r);
        // Exact equality works because the expected value repeats the same rounding. From
        // 10:59:59,99 to 11:00:00,00 the fields give 1 second and -99 hundredths, so the row says
        // 1 + -99/100, which need not equal the literal 0.01 to the last bit.
        EXPECT_EQ(x, r.seconds) << r.name;
        EXPECT_EQ(text_of(x), r.text) << r.name;
    }
}

// A second reading earlier in the day than the first was taken after
// midnight: elapsed_seconds gives the negative difference as it stands, and
// the search's duration adds the day back.
TEST(ElapsedSeconds, AcrossMidnight)
{
    // From 23:59:58,50 to 0:00:01,00 the raw difference is -86397.5, and adding 86400 leaves 2.5.
    // Where hundredths do not divide exactly, the row keeps the order of the sum, difference first
    // and then the day, so that the rounding agrees.
    const Readings rows[] = {
        {.name = "last hundredth of the day",
         .from = {23, 59, 59, 99},
         .to = {0, 0, 0, 0},
         .seconds = (-86399.0L - 99.0L / 100.0L) + 86400.0L,
         .text = "0,01 s"},
        {.name = "quarter past",
         .from = {23, 30, 0, 0},
         .to = {0, 45, 10, 25},
         .seconds = 4510.25L,
         .text = "1 h 15 min 10,25 s"},
        {.name = "just before midnight to just after",
         .from = {23, 59, 58, 50},
         .to = {0, 0, 1, 0},
         .seconds = 2.5L,
         .text = "2,50 s"},
        {.name = "almost a whole day",
         .from = {0, 0, 0, 1},
         .to = {0, 0, 0, 0},
         .seconds = (-1.0L / 100.0L) + 86400.0L,
         .text = "23 h 59 min 59,99 s"},
    };
    for (const Readings& r : rows) {
        long double raw = elapsed_of(r);
        // A row whose difference is not negative would not cross midnight and would prove nothing
        // about the added day.
        EXPECT_LT(raw, 0.0L) << r.name;
        EXPECT_EQ(raw + 86400.0L, r.seconds) << r.name;
        long double x = search_duration(time_of_day(r.from), time_of_day(r.to));
        EXPECT_EQ(x, r.seconds) << r.name;
        EXPECT_EQ(text_of(x), r.text) << r.name;
    }
}

TEST(ElapsedSeconds, SearchDurationWithinTheDayIsThePlainDifference)
{
    // The second reading has fewer hundredths but is later in the day, so no day may be added.
    // Equal readings must likewise give 0, not 86400.
    TimeOfDay t1 = time_of_day({10, 0, 0, 50});
    TimeOfDay t2 = time_of_day({10, 0, 1, 20});
    EXPECT_EQ(search_duration(t1, t2), 1.0L - 30.0L / 100.0L);
    EXPECT_EQ(search_duration(t1, t1), 0.0L);
}

TEST(ClockRead, FieldsInTheirRanges)
{
    // 255 lies outside every field's range, so a field that clock_read leaves untouched fails its
    // check.
    TimeOfDay t = {255, 255, 255, 255};
    clock_read(t);
    EXPECT_LE(t.hours, 23);
    EXPECT_LE(t.minutes, 59);
    EXPECT_LE(t.seconds, 59);
    EXPECT_LE(t.hundredths, 99);
}

} // namespace
