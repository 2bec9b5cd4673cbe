#pragma once

// The status line that stands while a search runs, and the return to it.

#include <cstdint>

// Shows "Resolvendo..." at column 1 of the cursor's row; returns that row,
// or 0 when the console cannot tell it.
int16_t show_status();

// Back to column 1 of the status row, so that the report covers the line.
void return_to_status(int16_t row);
