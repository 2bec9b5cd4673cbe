#pragma once

// What the console asks of the terminal it writes to, each system's own:
// for platform/console's code, not for callers.

#include <cstdint>

// The cursor's row (1 = top line) as the terminal tells it, or 0 when it
// cannot be had (see console_cursor_row). Asked only where standard output is
// a screen.
int16_t screen_cursor_row();

// The screen's rows and columns; false when the terminal tells no size.
bool screen_size(int16_t& rows, int16_t& cols);
