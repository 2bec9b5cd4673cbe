#pragma once

// The program on a pseudo-terminal whose other end is this test: the input
// is written there, everything the program writes read back, and the cursor
// query answered with the given bytes, or left unanswered. The program runs
// as a shell runs a job: in a process group of its own, in the foreground of
// a session whose leader waits for it and tells this test when it stops.

#include <functional>
#include <optional>
#include <string>
#include <sys/ioctl.h>
#include <sys/types.h>
#include <termios.h>

struct PtySetup {
    std::string input;
    const char* term = "xterm"; // nullptr: TERM unset
    std::optional<std::string> answer = std::nullopt;
    // What the test does once the query is seen: a key, a signal.
    std::function<void(int master, pid_t program)> at_query = nullptr;
    // Standard output on a second pseudo-terminal, not the controlling one.
    bool output_elsewhere = false;
    // The size the terminal tells: rows, then columns.
    winsize size = {24, 80, 0, 0};
    // Started as a shell starts a job with "&": its group is not the
    // terminal's foreground, and its input comes from a pipe, since a read
    // of the terminal would stop it.
    bool background = false;
};

struct PtyRun {
    std::string output;       // from the controlling terminal
    std::string other_output; // from the second terminal, when there is one
    int status;
    double seconds;
    termios before;                      // the terminal's settings before the run
    termios after;                       // and after it
    std::optional<termios> while_stopped; // while the program was stopped
    std::string unread;                  // input left for the next reader
};

PtyRun run_on_pty(const PtySetup& setup);

// What the program changes for the query and must put back.
void expect_same_settings(const termios& got, const termios& want, const std::string& name);
