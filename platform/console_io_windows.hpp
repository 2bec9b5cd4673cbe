#pragma once

// The console's reader and writer on Windows, out of line.

#include <cstdio>

// See platform/console.hpp: defined in console_windows.cpp.
void console_write(FILE* stream, const char* text);
int console_getc(FILE* in);
void console_ungetc(int c, FILE* in);
