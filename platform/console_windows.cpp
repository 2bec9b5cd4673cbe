#include "platform/console.hpp"

#include <fcntl.h>
#include <io.h>
#include <windows.h>
// After windows.h, whose types it uses.
#include <shellapi.h>

#include <cstdlib>
#include <cstring>

#include "platform/console_windows.hpp"
#include "platform/messages.hpp"

namespace {

constexpr DWORD typed_room = typed_wide_room;

// Control-Z at the start of a typed line ends the input, as it does for the
// C library's own console reads.
constexpr char typed_end = '\x1a';

HANDLE handle_of(FILE* stream)
{
    return reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
}

bool is_console(HANDLE h)
{
    DWORD mode;
    return GetConsoleMode(h, &mode) != 0;
}

// The console window of standard output, when it is one.
bool screen_info(CONSOLE_SCREEN_BUFFER_INFO& info)
{
    return GetConsoleScreenBufferInfo(GetStdHandle(STD_OUTPUT_HANDLE), &info) != 0;
}

// Reads the next line typed at the console and keeps it in UTF-8, its CR LF
// made a bare LF; false at the input's end.
bool read_typed_line(TypedLine& line)
{
    wchar_t wide[typed_room];
    DWORD got = 0;
    if (line.ended ||
        !ReadConsoleW(GetStdHandle(STD_INPUT_HANDLE), wide, typed_room, &got, nullptr) ||
        got == 0) {
        line.ended = true;
        return false;
    }
    int n = WideCharToMultiByte(CP_UTF8, 0, wide, static_cast<int>(got), line.text,
                                typed_utf8_room - 1, nullptr, nullptr);
    if (n > 0 && line.text[0] == typed_end) {
        line.ended = true;
        return false;
    }
    if (n >= 2 && line.text[n - 2] == '\r' && line.text[n - 1] == '\n') {
        line.text[n - 2] = '\n';
        n--;
    }
    line.length = n;
    line.at = 0;
    return n > 0;
}

void write_wide(HANDLE h, const char* text)
{
    int length = static_cast<int>(strlen(text));
    while (length > 0) {
        // A piece at a time, cut at a line end or where a character begins.
        wchar_t wide[typed_room];
        int piece = length < static_cast<int>(typed_room) ? length : static_cast<int>(typed_room);
        while (piece < length && (static_cast<unsigned char>(text[piece]) & 0xC0) == 0x80)
            piece--;
        int n = MultiByteToWideChar(CP_UTF8, 0, text, piece, wide, static_cast<int>(typed_room));
        DWORD written;
        WriteConsoleW(h, wide, static_cast<DWORD>(n), &written, nullptr);
        text += piece;
        length -= piece;
    }
}

} // namespace

bool console_started_alone(unsigned long processes, bool streams_on_console)
{
    return processes == 1 && streams_on_console;
}

// A copy that cannot be had, or a count that differs, keeps the C
// library's own arguments.
char** console_arguments(int argc, char* argv[])
{
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!wide)
        return argv;
    char** utf8 =
        count == argc
            ? static_cast<char**>(std::calloc(static_cast<std::size_t>(argc) + 1, sizeof(char*)))
            : nullptr;
    for (int i = 0; utf8 && i < argc; i++) {
        int size = WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, nullptr, 0, nullptr, nullptr);
        utf8[i] =
            size > 0 ? static_cast<char*>(std::malloc(static_cast<std::size_t>(size))) : nullptr;
        if (!utf8[i] ||
            WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, utf8[i], size, nullptr, nullptr) != size)
            utf8 = nullptr;
    }
    LocalFree(wide);
    return utf8 ? utf8 : argv;
}

void console_setup()
{
    // The same bytes as on Linux through pipes and files: LF line ends out,
    // and in every byte as it stands, so that a Ctrl-Z byte does not end
    // redirected input and a CR before the LF is read as on Linux.
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    setvbuf(stdout, nullptr, _IONBF, 0);
}

void console_write(FILE* stream, const char* text)
{
    HANDLE h = handle_of(stream);
    if (!is_console(h)) {
        fputs(text, stream);
        return;
    }
    fflush(stream);
    write_wide(h, text);
}

ConsoleIn console_in(FILE* stream)
{
    ConsoleIn in;
    in.stream = stream;
    in.typed_at_console = stream == stdin && is_console(GetStdHandle(STD_INPUT_HANDLE));
    in.typed.length = 0;
    in.typed.at = 0;
    in.typed.ended = false;
    return in;
}

int console_getc(ConsoleIn& in)
{
    if (!in.typed_at_console)
        return _getc_nolock(in.stream);
    TypedLine& line = in.typed;
    if (line.at == line.length && !read_typed_line(line))
        return EOF;
    return static_cast<unsigned char>(line.text[line.at++]);
}

void console_ungetc(int c, ConsoleIn& in)
{
    TypedLine& line = in.typed;
    if (in.typed_at_console && line.at > 0)
        line.at--;
    else
        ungetc(c, in.stream);
}

void console_wait_if_alone()
{
    DWORD ids[2];
    DWORD processes = GetConsoleProcessList(ids, 2);
    bool on_console = is_console(GetStdHandle(STD_INPUT_HANDLE)) &&
                      is_console(GetStdHandle(STD_OUTPUT_HANDLE)) &&
                      is_console(GetStdHandle(STD_ERROR_HANDLE));
    if (!console_started_alone(processes, on_console))
        return;
    write_wide(GetStdHandle(STD_OUTPUT_HANDLE), text_close_window);
    wchar_t wide[typed_room];
    DWORD got;
    ReadConsoleW(GetStdHandle(STD_INPUT_HANDLE), wide, typed_room, &got, nullptr);
}

void console_clear()
{
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!screen_info(info))
        return;
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    SMALL_RECT w = info.srWindow;
    DWORD cells = static_cast<DWORD>((w.Right - w.Left + 1) * (w.Bottom - w.Top + 1));
    COORD top = {w.Left, w.Top};
    DWORD done;
    FillConsoleOutputCharacterW(out, L' ', cells, top, &done);
    FillConsoleOutputAttribute(out, info.wAttributes, cells, top, &done);
    SetConsoleCursorPosition(out, top);
}

int16_t console_cursor_row()
{
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!screen_info(info))
        return 0;
    SHORT y = info.dwCursorPosition.Y;
    if (y < info.srWindow.Top || y > info.srWindow.Bottom)
        return 0;
    return static_cast<int16_t>(y - info.srWindow.Top + 1);
}

bool console_move(int16_t col, int16_t row)
{
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!screen_info(info) || col < 1 || row < 1)
        return false;
    SMALL_RECT w = info.srWindow;
    if (row > w.Bottom - w.Top + 1 || col > w.Right - w.Left + 1)
        return false;
    COORD at = {static_cast<SHORT>(w.Left + col - 1), static_cast<SHORT>(w.Top + row - 1)};
    return SetConsoleCursorPosition(GetStdHandle(STD_OUTPUT_HANDLE), at) != 0;
}
