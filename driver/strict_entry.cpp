#include "driver/strict_entry.hpp"

#include <cstdio>

#include "platform/console.hpp"
#include "platform/messages.hpp"
#include "text/strict.hpp"

namespace {

// Kept: the longest line and the carriage return a line may end with.
constexpr int strict_keep = strict_line_max + 1;

bool is_continuation(unsigned char c)
{
    return (c & 0xC0) == 0x80;
}

// The bytes of the UTF-8 character that starts at i, or 0 for a byte that
// starts none (a control character counts as none: it would not show).
int character_length(const char* line, int n, int i)
{
    auto c = static_cast<unsigned char>(line[i]);
    int length = c >= 0x20 && c < 0x7F   ? 1
                 : c >= 0xF0 && c < 0xF5 ? 4
                 : c >= 0xE0             ? 3
                 : c >= 0xC2 && c < 0xE0 ? 2
                                         : 0;
    if (c >= 0xF5 || i + length > n)
        return 0;
    for (int k = 1; k < length; k++)
        if (!is_continuation(static_cast<unsigned char>(line[i + k])))
            return 0;
    return length;
}

// "x" with its quotes, or "o byte 0x1B" for one that cannot be shown.
void describe_character(char* out, size_t room, const char* line, int n, int i)
{
    int length = character_length(line, n, i);
    if (length == 0)
        snprintf(out, room, text_refused_byte, static_cast<unsigned char>(line[i]));
    else
        snprintf(out, room, "\"%.*s\"", length, line + i);
}

// The line as typed, its control characters shown as "?".
int shown_line(char* out, const char* line, int n)
{
    for (int k = 0; k < n; k++) {
        auto c = static_cast<unsigned char>(line[k]);
        out[k] = c < 0x20 || c == 0x7F ? '?' : line[k];
    }
    return n;
}

// Out at once: the prompt after it goes straight to the descriptor, and a
// stream that is not a console may hold its text (Windows holds stderr's).
void say(const char* text)
{
    console_write(stderr, text);
    fflush(stderr);
}

void write_refusal(const char* line, int n, const StrictRead& r)
{
    char message[sizeof text_refused + strict_line_max + 128];
    if (r.status == StrictStatus::empty) {
        say(text_refused_empty);
        return;
    }
    if (r.status == StrictStatus::too_long) {
        snprintf(message, sizeof message, text_refused_long, static_cast<int>(strict_line_max));
        say(message);
        return;
    }
    int len = snprintf(message, sizeof message, "%s", text_refused);
    len += shown_line(message + len, line, n);
    size_t room = sizeof message - static_cast<size_t>(len);
    if (r.status == StrictStatus::out_of_range) {
        snprintf(message + len, room, "%s", text_refused_range);
    } else if (r.status == StrictStatus::zero_denominator) {
        snprintf(message + len, room, "%s", text_refused_zero_denominator);
    } else if (r.refused >= n) {
        snprintf(message + len, room, "%s", text_refused_end);
    } else {
        char what[32];
        describe_character(what, sizeof what, line, n, r.refused);
        // Everything before it was understood, so ASCII: the column is the
        // byte's place.
        snprintf(message + len, room, text_refused_character, what, r.refused + 1);
    }
    say(message);
}

bool read_strict(const char* line, int length, Complex& value)
{
    int n = length;
    // A line end of CR LF, from a file of another system, is a line end.
    if (n > 0 && n <= strict_keep && line[n - 1] == '\r')
        n--;
    StrictRead r =
        n > strict_line_max ? StrictRead{StrictStatus::too_long, {}, 0, 0} : strict_line(line, n);
    if (r.status == StrictStatus::read) {
        value = r.value;
        return true;
    }
    write_refusal(line, n, r);
    return false;
}

} // namespace

const CoefficientReading strict_reading = {strict_keep, read_strict};
