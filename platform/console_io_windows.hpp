#pragma once

// The console's reader and writer on Windows, out of line.

#include <cstdio>

// A typed line is read in pieces of this many wide characters, kept in UTF-8
// in at most three bytes each. A longer line comes in several pieces; past
// its first 100 characters the reader drops it anyway.
constexpr int typed_wide_room = 256;
constexpr int typed_utf8_room = 3 * typed_wide_room + 1;

// The bytes of the last line typed at the console, in UTF-8, and how far
// console_getc has read them: what a stream's own buffer keeps elsewhere.
struct TypedLine {
    char text[typed_utf8_room];
    int length;
    int at;
    bool ended;
};

// Whether the stream is standard input typed at a console is asked once,
// not at every byte: the question is a system call.
struct ConsoleIn {
    FILE* stream;
    bool typed_at_console;
    TypedLine typed;
};

// See platform/console.hpp: defined in console_windows.cpp.
ConsoleIn console_in(FILE* stream);
void console_write(FILE* stream, const char* text);
int console_getc(ConsoleIn& in);
void console_ungetc(int c, ConsoleIn& in);
