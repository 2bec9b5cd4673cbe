#pragma once

// The screen: standard output, the clearing and the cursor.

#include <cstddef>
#include <cstdint>

// Makes standard output unbuffered: every text is out of the process before
// the next step, so even the floating-point stop, which ends at once, loses
// nothing already written.
void console_setup();

// Writes out what standard output still holds; false when that or any
// earlier write to it failed.
bool console_flush();

// Clears the screen and leaves the cursor at column 1 of row 1.
// Writes nothing when there is no screen.
void console_clear();

// The cursor's row (1 = top line), or 0 when it cannot be had: no screen,
// a standard output that is not the controlling terminal, or not from its
// foreground, keys typed ahead and not yet read (they stay queued for the
// next reader), no well-formed answer within half a second, or a row beyond
// the screen.
int16_t console_cursor_row();

// Moves the cursor to a column and row, both 1-based. Writes nothing, and
// gives false, when there is no screen or the position lies outside it.
bool console_move(int16_t col, int16_t row);
