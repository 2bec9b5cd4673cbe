#pragma once

// The screen: standard output, the clearing and the cursor.

#include <cstddef>
#include <cstdint>
#include <cstdio>

// Makes standard output unbuffered: every text is out of the process before
// the next step, so even the floating-point stop, which ends at once, loses
// nothing already written.
void console_setup();

// The program's arguments as UTF-8 text, which its messages may quote: on
// Windows they are read again from the wide command line (the C library's
// are in the ANSI code page), elsewhere they are the ones given.
char** console_arguments(int argc, char* argv[]);

// console_write(stream, text): writes one of the program's texts (UTF-8) to
// stream at once. On a Windows console it goes out in wide characters, so
// that the accents show as they do on a terminal; elsewhere its bytes go out
// as they stand.
// console_in(stream): a reader of the stream, which holds what a console read
// keeps between calls. console_getc(in): the next byte of in, as getc gives
// it; the program has one thread, so no lock is taken. A line typed at a Windows console comes
// as UTF-8 and with a bare line feed, as a terminal gives it.
// console_ungetc(c, in): gives back the byte console_getc gave last.
// The reader is a hot loop: where these are the C library's own calls they
// are inline, from the system's own header.
#if defined(RAIZ_WINDOWS)
#include "platform/console_io_windows.hpp"
#else
#include "platform/console_io_posix.hpp"
#endif

// Started alone in a console window of its own (by a double click on
// Windows), asks for Enter and waits for it, so that the window does not
// close on the last text; elsewhere does nothing. Called at the end of
// every run, after the report and after a stop.
void console_wait_if_alone();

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
