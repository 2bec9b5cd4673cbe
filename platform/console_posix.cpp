#include "platform/console.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/console_internal.hpp"
#include "platform/fdwrite.hpp"
#include "platform/signals_posix.hpp"

namespace {

// The terminal gets half a second to answer a position query; one that does
// not answer must not hang the run.
constexpr long reply_wait_ms = 500;
// Room for ESC [ 32767 ; 32767 R and some more, so a longer reply is refused.
constexpr size_t reply_size = 32;

long ms_since(const timespec& start)
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (now.tv_sec - start.tv_sec) * 1000 + (now.tv_nsec - start.tv_nsec) / 1000000;
}

// Reads up to the reply's final "R", the buffer's end or the deadline.
size_t read_reply(int fd, char* reply)
{
    timespec start;
    clock_gettime(CLOCK_MONOTONIC, &start);
    size_t n = 0;
    while (n < reply_size) {
        long left = reply_wait_ms - ms_since(start);
        if (left <= 0)
            break;
        // A byte is read once poll has one; either call, interrupted, is
        // made again, and a timeout or a failure ends the reply.
        pollfd pfd = {fd, POLLIN, 0};
        ssize_t got = poll(&pfd, 1, static_cast<int>(left));
        if (got > 0)
            got = read(fd, reply + n, 1);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        n++;
        if (reply[n - 1] == 'R')
            break;
    }
    return n;
}

int16_t ask_row(int fd)
{
    static const char query[] = "\033[6n";
    if (!fd_write_all(fd, query, sizeof query - 1))
        return 0;
    char reply[reply_size];
    size_t n = read_reply(fd, reply);
    return console_parse_position(reply, n);
}

// Asks with echo and line editing off, and puts the settings back before a
// held signal is let through, so that neither an end nor a stop leaves the
// terminal without echo.
int16_t query_row(int fd)
{
    termios saved;
    if (tcgetattr(fd, &saved) != 0)
        return 0;
    sigset_t held = end_signals();
    sigset_t before;
    sigprocmask(SIG_BLOCK, &held, &before);
    int16_t row = 0;
    termios quiet = saved;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    quiet.c_cc[VMIN] = 1;
    quiet.c_cc[VTIME] = 0;
    // TCSANOW rather than a flush, so keys typed ahead stay queued.
    if (tcsetattr(fd, TCSANOW, &quiet) == 0) {
        // Keys typed ahead would be read as the reply and lost: with any
        // waiting, the row is not asked. Counted with line editing off, so
        // that a line not yet ended counts too.
        int waiting = 0;
        if (ioctl(fd, FIONREAD, &waiting) == 0 && waiting == 0)
            row = ask_row(fd);
        tcsetattr(fd, TCSANOW, &saved);
    }
    sigprocmask(SIG_SETMASK, &before, nullptr);
    return row;
}

// True when standard output is a terminal that takes escape sequences
// (a terminal whose TERM is not "dumb"; an unset TERM counts as one).
bool has_screen()
{
    if (!isatty(STDOUT_FILENO))
        return false;
    const char* term = getenv("TERM");
    return term == nullptr || strcmp(term, "dumb") != 0;
}

// The screen's size, when the terminal tells one; a size of 0 rows tells
// nothing.
bool screen_size(winsize& size)
{
    return ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0;
}

// Reads one run of digits; false when there is none or the value passes
// INT16_MAX. The digit helpers of the number type sit above this layer.
bool parse_number(const char* text, size_t length, size_t& at, int32_t& value)
{
    size_t first = at;
    value = 0;
    while (at < length && text[at] >= '0' && text[at] <= '9') {
        value = value * 10 + (text[at] - '0');
        if (value > INT16_MAX)
            return false;
        at++;
    }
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

bool console_flush()
{
    return fflush(stdout) == 0 && !ferror(stdout);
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
    // The row is asked only of the terminal that standard output writes to
    // (the controlling one), and only from its foreground: a process outside
    // the foreground group would be stopped by the settings changed below.
    if (tcgetpgrp(STDOUT_FILENO) != getpgrp())
        return 0;
    int fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    int16_t row = query_row(fd);
    close(fd);
    // A row the screen does not have is no row: the report then goes back to
    // the status line by a carriage return.
    winsize size;
    if (screen_size(size) && row > size.ws_row)
        return 0;
    return row;
}

bool console_move(int16_t col, int16_t row)
{
    if (!has_screen() || col < 1 || row < 1)
        return false;
    winsize size;
    if (screen_size(size) && (row > size.ws_row || col > size.ws_col))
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
