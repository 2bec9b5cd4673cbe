#pragma once

// The console's reader and writer on Windows, out of line.

#include <cstdio>

// Room for a piece of a typed line in UTF-8: at most three bytes for each of
// its 256 wide characters. A longer line comes in pieces; past its first 100
// characters the reader drops it anyway.
constexpr int typed_utf8_room = 3 * 256 + 1;

// The bytes of the last line typed at the console, in UTF-8, and how far
// console_getc has read them: what a stream's own buffer keeps elsewhere.
struct TypedLine {
    char text[typed_utf8_room];
    int length;
    int at;
    bool ended;
};

struct ConsoleIn {
    FILE* stream;
    TypedLine typed;
};

// See platform/console.hpp: defined in console_windows.cpp.
ConsoleIn console_in(FILE* stream);
void console_write(FILE* stream, const char* text);
int console_getc(ConsoleIn& in);
void console_ungetc(int c, ConsoleIn& in);
