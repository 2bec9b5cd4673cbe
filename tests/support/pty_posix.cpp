/*
 * Runs the program under a session leader on a fresh pseudo-terminal and records what happens.
 * run_on_pty forks the leader, the leader forks the program, and pid, stops and end come back as
 * fixed-size notes over a pipe. The test's poll loop reads those notes alongside the terminal's
 * output, resumes a stopped program and reacts once to the cursor query. Settings and unread input
 * are taken through a slave descriptor the test keeps open; the rest of the output is drained
 * after it is closed.
 */
#include "support/pty.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/child.hpp"
#include "support/files.hpp"
#include "support/program.hpp"

namespace {

using Clock = std::chrono::steady_clock;

struct Pty {
    int master;
    std::string slave_name;
};

// No echo and no output processing, so the bytes read back are exactly the
// program's; set before the input is written.
Pty open_pty(winsize size)
{
    int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0)
        abort();
    // ptsname returns a static buffer, so the name is copied before another terminal is opened.
    Pty pty = {master, ptsname(master)};
    ioctl(master, TIOCSWINSZ, &size);
    return pty;
}

int open_quiet_slave(const Pty& pty)
{
    int slave = open(pty.slave_name.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    termios t;
    tcgetattr(slave, &t);
    t.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL);
    t.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    tcsetattr(slave, TCSANOW, &t);
    return slave;
}

// What the session leader tells the test: the program's pid, each stop, and
// at the end its status as a shell gives it.
struct LeaderNote {
    char kind; // 'p' pid, 's' stopped, 'e' ended
    int value;
};

[[noreturn]] void lead_session(const PtySetup& setup, const std::string& tty_name,
                               const std::string& out_name, const std::string& dir, int notes)
{
    // TIOCSCTTY needs a session leader that has no controlling terminal yet, and a new session
    // gives exactly that.
    setsid();
    int tty = open(tty_name.c_str(), O_RDWR);
    ioctl(tty, TIOCSCTTY, 0);
    int out = setup.output_elsewhere ? open(out_name.c_str(), O_RDWR | O_NOCTTY) : tty;
    if (chdir(dir.c_str()) != 0)
        _exit(126);
    if (setup.term == nullptr)
        unsetenv("TERM");
    else
        setenv("TERM", setup.term, 1);
    int in = tty;
    if (setup.background) {
        int p[2];
        // The input is small: the pipe holds it whole.
        if (pipe(p) != 0 || write(p[1], setup.input.data(), setup.input.size()) !=
                                static_cast<ssize_t>(setup.input.size()))
            _exit(125);
        // With the only write end closed before the fork, the program meets end of input after the
        // last byte.
        close(p[1]);
        in = p[0];
    }
    pid_t pid = fork();
    if (pid == 0) {
        // Child and leader both set the group, so it exists whichever runs first: the child needs
        // it before tcsetpgrp, the leader before it reports the pid.
        setpgid(0, 0);
        signals_at_defaults();
        if (!setup.background) {
            // Taking the foreground from the background raises SIGTTOU.
            signal(SIGTTOU, SIG_IGN);
            tcsetpgrp(tty, getpgrp());
            signal(SIGTTOU, SIG_DFL);
        }
        rlimit no_core = {0, 0};
        setrlimit(RLIMIT_CORE, &no_core);
        dup2(in, 0);
        dup2(out, 1);
        dup2(tty, 2);
        if (in != tty)
            close(in);
        exec_program(RAIZ_BINARY);
        _exit(127);
    }
    setpgid(pid, pid);
    LeaderNote note = {'p', pid};
    if (write(notes, &note, sizeof note) != sizeof note)
        _exit(125);
    int status = 0;
    // WUNTRACED makes waitpid return for a stop too, so the loop turns once per stop and leaves
    // with the final status. The program stays stopped until the test sends SIGCONT.
    while (waitpid(pid, &status, WUNTRACED) == pid && WIFSTOPPED(status)) {
        note = {'s', 0};
        if (write(notes, &note, sizeof note) != sizeof note)
            _exit(125);
    }
    // Exit code 3 is reported as 3, death by SIGKILL (9) as 128 + 9 = 137.
    note = {'e', WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status)};
    if (write(notes, &note, sizeof note) != sizeof note)
        _exit(125);
    _exit(0);
}

// Everything the terminal's input still holds, without waiting.
std::string unread_input(int slave)
{
    fcntl(slave, F_SETFL, O_NONBLOCK);
    std::string unread;
    while (read_some(slave, unread)) {
    }
    return unread;
}

} // namespace

PtyRun run_on_pty(const PtySetup& setup)
{
    // Status -1 remains when no end note arrives, as after a timeout.
    PtyRun run{"", "", -1, 0, {}, {}, std::nullopt, ""};
    Pty pty = open_pty(setup.size);
    // Held open for the whole run: the settings and the unread input are
    // looked at after the program's end.
    int slave = open_quiet_slave(pty);
    tcgetattr(slave, &run.before);
    Pty other = {-1, ""};
    int other_slave = -1;
    if (setup.output_elsewhere) {
        other = open_pty(setup.size);
        other_slave = open_quiet_slave(other);
    }
    int notes[2];
    if (pipe2(notes, O_CLOEXEC) != 0)
        abort();

    std::string dir = make_temp_dir("raiz-run");
    auto start = Clock::now();
    pid_t leader = fork();
    if (leader == 0)
        lead_session(setup, pty.slave_name, other.slave_name, dir, notes[1]);
    // The test gives up its own write end, or the pipe could not report a hang-up once the leader
    // is gone.
    close(notes[1]);
    if (!setup.background && write(pty.master, setup.input.data(), setup.input.size()) !=
                                 static_cast<ssize_t>(setup.input.size()))
        ADD_FAILURE() << "input not written";

    pid_t program = -1;
    bool asked = false;
    bool ended = false;
    auto deadline = start + std::chrono::seconds(20);
    while (!ended) {
        // poll skips a negative descriptor, so other.master at -1 needs no case of its own. The
        // 100 ms limit brings the loop back to the deadline check when nothing happens.
        pollfd fds[3] = {{pty.master, POLLIN, 0}, {other.master, POLLIN, 0}, {notes[0], POLLIN, 0}};
        if (poll(fds, 3, 100) < 0 && errno != EINTR)
            break;
        if (Clock::now() > deadline) {
            kill(leader, SIGKILL);
            if (program > 0)
                kill(program, SIGKILL);
            ADD_FAILURE() << "the run did not end";
            break;
        }
        LeaderNote note;
        // A hang-up can arrive with notes still in the pipe, so reading is tried first and POLLHUP
        // ends the loop only when no whole note comes.
        if ((fds[2].revents & (POLLIN | POLLHUP)) && read(notes[0], &note, sizeof note) == sizeof note) {
            if (note.kind == 'p') {
                program = note.value;
            } else if (note.kind == 's') {
                // Taken before SIGCONT, while the stopped program cannot change the settings.
                termios stopped;
                tcgetattr(slave, &stopped);
                run.while_stopped = stopped;
                kill(program, SIGCONT);
            } else {
                run.status = note.value;
                ended = true;
            }
        } else if (fds[2].revents & POLLHUP) {
            break;
        }
        if (fds[0].revents & POLLIN)
            read_some(pty.master, run.output);
        if (fds[1].revents & POLLIN)
            read_some(other.master, run.other_output);
        // The search covers all output so far, so a query split between two reads is still found;
        // asked limits the reaction to the first one.
        if (!asked && run.output.find("\033[6n") != std::string::npos) {
            asked = true;
            if (setup.answer && write(pty.master, setup.answer->data(), setup.answer->size()) < 0)
                ADD_FAILURE() << "answer not written";
            if (setup.at_query)
                setup.at_query(pty.master, program);
        }
    }
    waitpid(leader, nullptr, 0);
    run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    tcgetattr(slave, &run.after);
    run.unread = unread_input(slave);
    // With every slave side closed, what is left of the output can be read
    // to its end.
    close(slave);
    while (read_some(pty.master, run.output)) {
    }
    if (setup.output_elsewhere) {
        close(other_slave);
        while (read_some(other.master, run.other_output)) {
        }
        close(other.master);
    }
    close(notes[0]);
    close(pty.master);
    remove_tree(dir);
    return run;
}

void expect_same_settings(const termios& got, const termios& want, const std::string& name)
{
    EXPECT_EQ(got.c_lflag, want.c_lflag) << name;
    EXPECT_EQ(got.c_cc[VMIN], want.c_cc[VMIN]) << name;
    EXPECT_EQ(got.c_cc[VTIME], want.c_cc[VTIME]) << name;
}
