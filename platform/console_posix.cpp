#include "platform/console.hpp"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/console_internal.hpp"
#include "platform/digits.hpp"
#include "platform/screen.hpp"

namespace {

// True when standard output is a terminal that takes escape sequences
// (a terminal whose TERM is not "dumb"; an unset TERM counts as one).
bool has_screen()
{
    if (!isatty(STDOUT_FILENO))
        return false;
    const char* term = getenv("TERM");
    return term == nullptr || strcmp(term, "dumb") != 0;
}

// Reads one run of digits; false when there is none or the value passes
// INT16_MAX.
bool parse_number(const char* text, size_t length, size_t& at, int32_t& value)
{
    size_t first = at;
    std::uint64_t v = 0;
    while (at < length && is_digit(text[at])) {
        v = append_digit(v, text[at]);
        if (v > INT16_MAX)
            return false;
        at++;
    }
    value = static_cast<int32_t>(v);
    return at > first;
}

} // namespace

char** console_arguments(int, char* argv[])
{
    return argv;
}

void console_setup()
{
    setvbuf(stdout, nullptr, _IONBF, 0);
}

// A terminal stays open after the program ends.
void console_wait_if_alone()
{
}

void console_clear()
{
    if (has_screen())
        fputs("\033[H\033[2J", stdout);
}

int16_t console_cursor_row()
{
    if (!has_screen())
        return 0;
    int16_t row = screen_cursor_row();
    // A row the screen does not have is no row: the report then goes back to
    // the status line by a carriage return.
    int16_t rows = 0;
    int16_t cols = 0;
    if (screen_size(rows, cols) && row > rows)
        return 0;
    return row;
}

bool console_move(int16_t col, int16_t row)
{
    if (!has_screen() || col < 1 || row < 1)
        return false;
    int16_t rows = 0;
    int16_t cols = 0;
    // A terminal that tells 0 columns tells nothing of them.
    if (screen_size(rows, cols) && (row > rows || (cols > 0 && col > cols)))
        return false;
    printf("\033[%d;%dH", row, col);
    return true;
}

int16_t console_parse_position(const char* reply, size_t length)
{
    size_t at = 0;
    int32_t row = 0;
    int32_t col = 0;
    if (length < 2 || reply[0] != '\033' || reply[1] != '[')
        return 0;
    at = 2;
    if (!parse_number(reply, length, at, row))
        return 0;
    if (at >= length || reply[at] != ';')
        return 0;
    at++;
    if (!parse_number(reply, length, at, col))
        return 0;
    if (at + 1 != length || reply[at] != 'R')
        return 0;
    if (row < 1 || col < 1)
        return 0;
    return static_cast<int16_t>(row);
}
