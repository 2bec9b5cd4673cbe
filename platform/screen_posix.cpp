#include "platform/screen.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstddef>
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

} // namespace

int16_t screen_cursor_row()
{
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
    return row;
}

// A size of 0 rows tells nothing.
bool screen_size(int16_t& rows, int16_t& cols)
{
    winsize size;
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_row == 0)
        return false;
    rows = static_cast<int16_t>(size.ws_row);
    cols = static_cast<int16_t>(size.ws_col);
    return true;
}
