#include "driver/status.hpp"

#include <cstdio>

#include "platform/console.hpp"
#include "platform/messages.hpp"

int16_t show_status()
{
    int16_t row = console_cursor_row();
    console_move(1, row);
    fputs(text_solving, stdout);
    return row;
}

// Without a known row, or with one that a window shrunk since has left off
// the screen, the cursor is still on the status line, and a carriage return
// takes it to column 1.
void return_to_status(int16_t row)
{
    if (row > 0 && console_move(1, row))
        return;
    fputs("\r", stdout);
}
