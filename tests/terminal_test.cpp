// The program on a terminal: inside tmux at 80x24, typed key by key or with
// piped input, checking the screen row by row and the bytes sent to it; and
// on a pseudo-terminal of our own, which answers the cursor query as each
// case says, or not at all.

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <optional>
#include <poll.h>
#include <sstream>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "support/program.hpp"
#include "support/shell.hpp"
#include "support/whole_run.hpp"

namespace {

using Clock = std::chrono::steady_clock;

// The shell words that start the program under test.
std::string program_words()
{
    return program_command(shell_quoted(RAIZ_BINARY));
}

bool tmux_present()
{
    return system("command -v tmux >/dev/null 2>&1") == 0;
}

// One tmux session on a private server, running one command in a fresh
// directory; the command's exit status lands in the file "status".
struct Pane {
    std::string dir;
    std::string tmux; // the tmux command line for this server and session
    std::string target;
};

Pane pane_start(const std::string& name, const std::string& command)
{
    Pane pane;
    pane.dir = make_temp_dir("raiz-run");
    // A server of its own, its socket in the pane's directory, so that
    // nothing is left behind once the directory is removed.
    pane.tmux = "env -u TMUX tmux -u -f /dev/null -S " + shell_quoted(pane.dir + "/tmux");
    pane.target = name;
    // The pane stays open after the program so that its screen can be read;
    // the sleep also ends a session that a failed test left behind.
    std::string run = command + "; echo $? > status; exec sleep 120";
    shell(pane.tmux + " start-server \\; set-option -g default-shell /bin/sh \\; new-session -d -s " +
          name + " -x 80 -y 24 -c " + shell_quoted(pane.dir) + " " + shell_quoted(run));
    return pane;
}

// A command that waits for go(), so that recording can start before it runs.
std::string started_after_go(const std::string& command)
{
    return "while [ ! -e go ]; do sleep 0.02; done; " + command;
}

void go(const Pane& pane)
{
    write_file(pane.dir + "/go", "");
}

void pane_stop(const Pane& pane)
{
    shell(pane.tmux + " kill-session -t " + pane.target + " 2>/dev/null");
    remove_tree(pane.dir);
}

// Stops the pane when the test ends, however it ends.
std::shared_ptr<const Pane> stop_at_end(const Pane& pane)
{
    return std::shared_ptr<const Pane>(&pane, [](const Pane* p) { pane_stop(*p); });
}

std::vector<std::string> pane_screen(const Pane& pane)
{
    std::string text = shell(pane.tmux + " capture-pane -p -N -t " + pane.target);
    std::vector<std::string> rows;
    std::istringstream lines(text);
    for (std::string row; std::getline(lines, row);)
        rows.push_back(row);
    return rows;
}

// The cursor as 1-based column and row.
std::pair<int, int> pane_cursor(const Pane& pane)
{
    std::string text = shell(pane.tmux + " display-message -p -t " + pane.target +
                             " '#{cursor_x} #{cursor_y}'");
    int x = -1, y = -1;
    std::istringstream(text) >> x >> y;
    return {x + 1, y + 1};
}

void pane_type(const Pane& pane, const std::string& line)
{
    shell(pane.tmux + " send-keys -t " + pane.target + " -l -- " + shell_quoted(line));
    shell(pane.tmux + " send-keys -t " + pane.target + " Enter");
}

// Everything the program writes from now on goes to the file "raw".
void pane_record(const Pane& pane)
{
    shell(pane.tmux + " pipe-pane -o -t " + pane.target + " " +
          shell_quoted("cat > " + shell_quoted(pane.dir + "/raw")));
}

bool wait_until(const std::function<bool()>& done)
{
    auto deadline = Clock::now() + std::chrono::seconds(20);
    while (Clock::now() < deadline) {
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return done();
}

bool wait_for_row(const Pane& pane, size_t row, const std::string& text)
{
    return wait_until([&] {
        std::vector<std::string> rows = pane_screen(pane);
        return rows.size() >= row && rows[row - 1] == text;
    });
}

// Waits for the program's exit and gives its status.
int wait_for_exit(const Pane& pane)
{
    std::string path = pane.dir + "/status";
    if (!wait_until([&] { return file_exists(path) && !read_file(path).empty(); }))
        return -1;
    return std::stoi(read_file(path));
}

// The recorded bytes, which tmux may still be writing when the program has
// ended: waits until they reach the given length.
std::string recorded(const Pane& pane, size_t at_least)
{
    std::string path = pane.dir + "/raw";
    wait_until([&] { return file_exists(path) && read_file(path).size() >= at_least; });
    return read_file(path);
}

// Waits until the recorded bytes hold the text; true when they do.
bool recorded_has(const Pane& pane, const std::string& text)
{
    std::string path = pane.dir + "/raw";
    return wait_until([&] { return file_exists(path) && read_file(path).find(text) != std::string::npos; });
}

// Checks all 24 rows; the row holding "Tempo gasto: " only by its form.
void expect_screen(const std::vector<std::string>& rows, const std::vector<std::string>& expected)
{
    ASSERT_EQ(rows.size(), 24u);
    ASSERT_EQ(expected.size(), 24u);
    for (size_t i = 0; i < 24; i++) {
        bool bad = false;
        std::string row = mask_time(rows[i], bad);
        EXPECT_FALSE(bad) << "row " << i + 1 << ": " << rows[i];
        EXPECT_EQ(row, expected[i]) << "row " << i + 1;
    }
}

// The terminal turns each line feed into a carriage return and a line feed.
std::string on_terminal(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

const std::string heading = "Coeficientes do polinômio segundo a ordem decrescente das potências:";
const std::string report_heading = "RAIZ ENCONTRADA            Parte real        Parte imaginária";
const std::string dashes(61, '-');

// The report rows of a root at 1 + 0i with both tests 0, time masked.
std::vector<std::string> root_at_one_rows()
{
    return {report_heading,
            dashes,
            "      z             1.000000000000000       0.000000000000000",
            "",
            "",
            "Testes:     │p(z)│ = 0.00E+00     │q(1/z)│ = 0.00E+00",
            "",
            "Método utilizado: Laguerre",
            "",
            "Tempo gasto: ",
            ""};
}

std::vector<std::string> screen(std::initializer_list<std::vector<std::string>> parts)
{
    std::vector<std::string> rows;
    for (const auto& part : parts)
        rows.insert(rows.end(), part.begin(), part.end());
    while (rows.size() < 24)
        rows.push_back("");
    return rows;
}

#define REQUIRE_TMUX()                                                                            \
    do {                                                                                          \
        if (!tmux_present())                                                                      \
            GTEST_SKIP() << "tmux is not installed (make test installs it)";                     \
    } while (0)

TEST(Terminal, TypedDialogueThenListingAndReport)
{
    REQUIRE_TMUX();
    Pane pane = pane_start("dialogue", program_words());
    auto stop = stop_at_end(pane);

    ASSERT_TRUE(wait_for_row(pane, 2, "Grau da equaçâo? "));
    pane_type(pane, "2");
    ASSERT_TRUE(wait_for_row(pane, 4, "Coeficiente do termo de grau 2 : "));
    pane_type(pane, "1");
    ASSERT_TRUE(wait_for_row(pane, 5, "Coeficiente do termo de grau 1 : "));
    pane_type(pane, "-3");
    ASSERT_TRUE(wait_for_row(pane, 6, "Coeficiente do termo de grau 0 : "));
    expect_screen(pane_screen(pane), screen({{"", "Grau da equaçâo? 2", "",
                                              "Coeficiente do termo de grau 2 : 1",
                                              "Coeficiente do termo de grau 1 : -3",
                                              "Coeficiente do termo de grau 0 : "}}));

    pane_record(pane);
    pane_type(pane, "2");
    EXPECT_EQ(wait_for_exit(pane), 0);
    expect_screen(pane_screen(pane), screen({{"", "Grau de p(x) = 2", "", heading, "", "  1  -3  2", "", ""},
                                             root_at_one_rows()}));
    EXPECT_EQ(pane_cursor(pane), std::make_pair(1, 20));

    // The screen is cleared, the row asked for, and the status line and the
    // report both placed at column 1 of row 9.
    std::string expected = "2\r\n\033[H\033[2J" + on_terminal(echo_text(2, "  1  -3  2")) +
                           "\033[6n\033[9;1HResolvendo...\033[9;1H" +
                           on_terminal(report_text("1.000000000000000", "0.000000000000000",
                                                   "0.00E+00", "0.00E+00", "Laguerre"));
    bool bad = false;
    std::string raw = mask_time(recorded(pane, expected.size()), bad);
    EXPECT_FALSE(bad);
    EXPECT_EQ(raw, expected);
}

TEST(Terminal, PipedInputWithOutputOnTheTerminal)
{
    REQUIRE_TMUX();
    Pane pane = pane_start("piped", started_after_go(program_words() + " < input"));
    auto stop = stop_at_end(pane);
    write_file(pane.dir + "/input", "2\n1\n1/3+2/3i\n2.5\n");
    pane_record(pane);
    go(pane);
    EXPECT_EQ(wait_for_exit(pane), 0);
    expect_screen(pane_screen(pane),
                  screen({{"", "Grau de p(x) = 2", "", heading, "", "  1  0.3333+0.6667i  2.5000", "", "",
                           report_heading, dashes,
                           "      z            -0.132109596558354       1.274313246119938", "", "",
                           "Testes:     │p(z)│ = 5.67E-16     │q(1/z)│ = 3.46E-16", "",
                           "Método utilizado: Laguerre", "", "Tempo gasto: ", ""}}));
    EXPECT_EQ(pane_cursor(pane), std::make_pair(1, 20));
    EXPECT_TRUE(recorded_has(pane, "\033[H\033[2J"));
    EXPECT_TRUE(recorded_has(pane, "\033[6n\033[9;1HResolvendo...\033[9;1HRAIZ ENCONTRADA"));
    EXPECT_EQ(read_file(pane.dir + "/ULTIMA.DAT"), "1 0.3333+0.6667i 2.5000 ");
}

TEST(Terminal, NoRootMessageBelowTheStatusLine)
{
    REQUIRE_TMUX();
    Pane pane = pane_start("noroot", program_words());
    auto stop = stop_at_end(pane);
    ASSERT_TRUE(wait_for_row(pane, 2, "Grau da equaçâo? "));
    for (const char* line : {"2", "100000000000000000000", "100000000000000000000", "100000000000000000000"})
        pane_type(pane, line);
    EXPECT_EQ(wait_for_exit(pane), 1);
    expect_screen(pane_screen(pane),
                  screen({{"", "Grau de p(x) = 2", "", heading, "",
                           "  100000000000000000000  100000000000000000000  100000000000000000000", "", "",
                           "Resolvendo...", "", "Nâo foi possível encontrar uma raiz da equaçâo."}}));
    EXPECT_EQ(pane_cursor(pane), std::make_pair(1, 12));
}

TEST(Terminal, DivisionStopAfterTheStatusLine)
{
    REQUIRE_TMUX();
    Pane pane = pane_start("division", program_words());
    auto stop = stop_at_end(pane);
    ASSERT_TRUE(wait_for_row(pane, 2, "Grau da equaçâo? "));
    pane_type(pane, "0");
    pane_type(pane, "5");
    EXPECT_EQ(wait_for_exit(pane), 1);
    expect_screen(pane_screen(pane), screen({{"", "Grau de p(x) = 0", "", heading, "", "  5", "", "",
                                              "Resolvendo...", "", "ERRO: Divisâo por zero."}}));
}

// A paste of the whole dialogue and more: what follows its last line is the
// next reader's, here a shell's read after the program.
TEST(Terminal, PasteBeyondTheDialogueReachesTheNextReader)
{
    REQUIRE_TMUX();
    // Written aside and renamed, so that the file is whole once it exists.
    Pane pane = pane_start("paste", program_words() +
                                        "; read typed; printf %s \"$typed\" > part; mv part typed");
    auto stop = stop_at_end(pane);
    ASSERT_TRUE(wait_for_row(pane, 2, "Grau da equaçâo? "));
    shell(pane.tmux + " send-keys -t " + pane.target + " -l -- " + shell_quoted("1\n1\n-1\necho TYPED\n"));
    std::string typed = pane.dir + "/typed";
    ASSERT_TRUE(wait_until([&] { return file_exists(typed); }));
    EXPECT_EQ(read_file(typed), "echo TYPED");
    expect_screen(pane_screen(pane), screen({{"", "Grau de p(x) = 1", "", heading, "", "  1  -1", "", ""},
                                             root_at_one_rows()}));
}

// 1, -1 and zeros: trimmed to z - 1. The listing holds 25 texts on its
// first row (76 columns) and 26 on each further row (78 columns).
int zero_padded_degree(int rows)
{
    return 25 + 26 * (rows - 1) - 1;
}

std::string zero_padded_input(int rows)
{
    int degree = zero_padded_degree(rows);
    return std::to_string(degree) + "\n1\n-1\n" + repeat("0\n", degree - 1);
}

// What the run writes below the cleared screen, of which the screen shows
// the last 24 rows once the bottom has scrolled the rest away.
std::vector<std::string> zero_padded_screen(int rows)
{
    std::vector<std::string> all = {"", "Grau de p(x) = " + std::to_string(zero_padded_degree(rows)), "",
                                    heading, "", "  1  -1" + repeat("  0", 23)};
    for (int i = 1; i < rows; i++)
        all.push_back(repeat("  0", 26));
    for (const auto& part : {std::vector<std::string>{"", ""}, root_at_one_rows(), {""}})
        all.insert(all.end(), part.begin(), part.end());
    return std::vector<std::string>(all.end() - 24, all.end());
}

// The status line is placed where the row query says, however low; the
// report below it scrolls the screen.
TEST(Terminal, StatusLineAndReportNearTheBottomScroll)
{
    REQUIRE_TMUX();
    const struct Row {
        const char* session;
        int listing_rows;
        int status_row;
    } rows[] = {
        // Listing rows 6 to 21: the status line on the bottom row, and the
        // report's 11 rows scroll the screen up by 11.
        {"bottom", 16, 24},
        // Listing rows 6 to 15, the status line on row 18: the report ends
        // on row 29, five rows past the bottom.
        {"scroll", 10, 18},
    };
    for (const Row& r : rows) {
        Pane pane = pane_start(r.session, started_after_go(program_words() + " < input"));
        auto stop = stop_at_end(pane);
        write_file(pane.dir + "/input", zero_padded_input(r.listing_rows));
        pane_record(pane);
        go(pane);
        EXPECT_EQ(wait_for_exit(pane), 0) << r.session;
        expect_screen(pane_screen(pane), zero_padded_screen(r.listing_rows));
        EXPECT_EQ(pane_cursor(pane), std::make_pair(1, 24)) << r.session;
        std::string row = std::to_string(r.status_row);
        EXPECT_TRUE(recorded_has(pane, "\033[6n\033[" + row + ";1HResolvendo...\033[" + row +
                                           ";1HRAIZ ENCONTRADA"))
            << r.session;
    }
}

// The program on a pseudo-terminal whose other end is this test: the input
// is written there, everything the program writes read back, and the cursor
// query answered with the given bytes, or left unanswered. The program runs
// as a shell runs a job: in a process group of its own, in the foreground of
// a session whose leader waits for it and tells this test when it stops.
struct PtySetup {
    std::string input;
    const char* term = "xterm"; // nullptr: TERM unset
    std::optional<std::string> answer = std::nullopt;
    // What the test does once the query is seen: a key, a signal.
    std::function<void(int master, pid_t program)> at_query = nullptr;
    // Standard output on a second pseudo-terminal, not the controlling one.
    bool output_elsewhere = false;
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

struct Pty {
    int master;
    std::string slave_name;
};

// No echo and no output processing, so the bytes read back are exactly the
// program's; set before the input is written.
Pty open_pty()
{
    int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0)
        abort();
    Pty pty = {master, ptsname(master)};
    winsize size = {24, 80, 0, 0};
    ioctl(master, TIOCSWINSZ, &size);
    return pty;
}

int open_quiet_slave(const Pty& pty)
{
    int slave = open(pty.slave_name.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    termios t;
    tcgetattr(slave, &t);
    t.c_lflag &= ~(ECHO | ECHONL);
    t.c_oflag &= ~OPOST;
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
        close(p[1]);
        in = p[0];
    }
    pid_t pid = fork();
    if (pid == 0) {
        setpgid(0, 0);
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
    while (waitpid(pid, &status, WUNTRACED) == pid && WIFSTOPPED(status)) {
        note = {'s', 0};
        if (write(notes, &note, sizeof note) != sizeof note)
            _exit(125);
    }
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

PtyRun run_on_pty(const PtySetup& setup)
{
    PtyRun run{"", "", -1, 0, {}, {}, std::nullopt, ""};
    Pty pty = open_pty();
    // Held open for the whole run: the settings and the unread input are
    // looked at after the program's end.
    int slave = open_quiet_slave(pty);
    tcgetattr(slave, &run.before);
    Pty other = {-1, ""};
    int other_slave = -1;
    if (setup.output_elsewhere) {
        other = open_pty();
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
    close(notes[1]);
    if (!setup.background && write(pty.master, setup.input.data(), setup.input.size()) !=
                                 static_cast<ssize_t>(setup.input.size()))
        ADD_FAILURE() << "input not written";

    pid_t program = -1;
    bool asked = false;
    bool ended = false;
    auto deadline = start + std::chrono::seconds(20);
    while (!ended) {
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
        if ((fds[2].revents & (POLLIN | POLLHUP)) && read(notes[0], &note, sizeof note) == sizeof note) {
            if (note.kind == 'p') {
                program = note.value;
            } else if (note.kind == 's') {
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

// What the program changes for the query and must put back.
void expect_same_settings(const termios& got, const termios& want, const std::string& name)
{
    EXPECT_EQ(got.c_lflag, want.c_lflag) << name;
    EXPECT_EQ(got.c_cc[VMIN], want.c_cc[VMIN]) << name;
    EXPECT_EQ(got.c_cc[VTIME], want.c_cc[VTIME]) << name;
}

const std::string pty_input = "2\n1\n-3\n2\n";
const std::string dialogue = degree_prompt() + coefficient_prompts(2);
const std::string report_of_root_at_one =
    report_text("1.000000000000000", "0.000000000000000", "0.00E+00", "0.00E+00", "Laguerre");

const std::string shown = dialogue + "\033[H\033[2J" + echo_text(2, "  1  -3  2");
const std::string with_row = shown + "\033[6n\033[9;1HResolvendo...\033[9;1H" + report_of_root_at_one;
const std::string without_row = shown + "\033[6nResolvendo...\r" + report_of_root_at_one;
const std::string not_asked = shown + "Resolvendo...\r" + report_of_root_at_one;

struct PtyCase {
    const char* name;
    const char* term; // nullptr: TERM unset
    std::optional<std::string> answer;
    std::string output;           // time text masked
    std::string typed_ahead = ""; // after the last line
    std::string left = "";        // what the next reader finds
};

TEST(TerminalPty, CursorQueryAndItsFallback)
{
    const std::string long_paste = "echo " + std::string(40, 'k') + "\necho TYPED\n";
    const PtyCase cases[] = {
        {"answered", "xterm", "\033[9;1R", with_row},
        {"TERM unset counts as a terminal", nullptr, "\033[9;1R", with_row},
        {"no answer", "xterm", std::nullopt, without_row},
        {"three numbers", "xterm", "\033[9;1;1R", without_row},
        {"key typed ahead of the reply", "xterm", "x\033[9;1R", without_row},
        {"row beyond the screen", "xterm", "\033[30;1R", without_row},
        // The reply is read up to its end and no further.
        {"keys typed right after the reply", "xterm", "\033[9;1Recho TYPED\n", with_row, "",
         "echo TYPED\n"},
        {"reply that never ends", "xterm", "\033[" + std::string(40, '9'), without_row, "",
         std::string(10, '9')},
        {"dumb terminal", "dumb", "\033[9;1R", dialogue + echo_text(2, "  1  -3  2") + "Resolvendo...\r" +
                                                   report_of_root_at_one},
        // Keys waiting before the query would be taken for its reply.
        {"line typed ahead", "xterm", "\033[9;1R", not_asked, "echo TYPED\n", "echo TYPED\n"},
        {"one key typed ahead", "xterm", "\033[9;1R", not_asked, "x", "x"},
        {"Enter typed ahead", "xterm", "\033[9;1R", not_asked, "\n", "\n"},
        {"keys typed ahead, line not ended", "xterm", "\033[9;1R", not_asked, "echo TY", "echo TY"},
        {"long paste typed ahead", "xterm", "\033[9;1R", not_asked, long_paste, long_paste},
    };
    for (const PtyCase& c : cases) {
        PtyRun run = run_on_pty({pty_input + c.typed_ahead, c.term, c.answer});
        bool bad = false;
        EXPECT_EQ(mask_time(run.output, bad), c.output) << c.name;
        EXPECT_FALSE(bad) << c.name;
        EXPECT_EQ(run.status, 0) << c.name;
        EXPECT_EQ(run.unread, c.left) << c.name;
        expect_same_settings(run.after, run.before, c.name);
    }
}

// Standard output on a terminal that is not the controlling one: the row of
// the one says nothing of the other, so none is asked.
TEST(TerminalPty, OutputOnAnotherTerminal)
{
    PtySetup setup = {pty_input, "xterm", "\033[9;1R"};
    setup.output_elsewhere = true;
    PtyRun run = run_on_pty(setup);
    bool bad = false;
    EXPECT_EQ(run.output, dialogue);
    EXPECT_EQ(mask_time(run.other_output, bad),
              "\033[H\033[2J" + echo_text(2, "  1  -3  2") + "Resolvendo...\r" + report_of_root_at_one);
    EXPECT_FALSE(bad);
    EXPECT_EQ(run.status, 0);
}

// A job in the background may write to its terminal but not change its
// settings: the row is not asked, and the run is neither stopped nor held.
TEST(TerminalPty, BackgroundJob)
{
    PtySetup setup = {pty_input, "xterm", "\033[9;1R"};
    setup.background = true;
    PtyRun run = run_on_pty(setup);
    bool bad = false;
    EXPECT_EQ(mask_time(run.output, bad), not_asked);
    EXPECT_FALSE(bad);
    EXPECT_EQ(run.status, 0);
    EXPECT_FALSE(run.while_stopped.has_value());
    expect_same_settings(run.after, run.before, "background");
}

std::function<void(int, pid_t)> key(const char* k)
{
    return [k](int master, pid_t) {
        if (write(master, k, strlen(k)) < 0)
            ADD_FAILURE() << "key not written";
    };
}

std::function<void(int, pid_t)> signal_to_program(int sig)
{
    return [sig](int, pid_t program) { kill(program, sig); };
}

// A signal while the terminal is without echo and line editing: the
// program ends or stops only once the settings are back.
TEST(TerminalPty, SignalInTheQueryWindow)
{
    struct Row {
        const char* name;
        std::function<void(int, pid_t)> act;
        int status;
        std::string output;
        bool stops; // and is continued by the test
    } rows[] = {
        {"Ctrl-C", key("\003"), 128 + SIGINT, shown + "\033[6n", false},
        {"Ctrl-\\", key("\034"), 128 + SIGQUIT, shown + "\033[6n", false},
        {"SIGTERM", signal_to_program(SIGTERM), 128 + SIGTERM, shown + "\033[6n", false},
        {"SIGHUP", signal_to_program(SIGHUP), 128 + SIGHUP, shown + "\033[6n", false},
        {"Ctrl-Z, then continued", key("\032"), 0, without_row, true},
    };
    for (const Row& r : rows) {
        // QEMU writes its own line on the terminal when the program it runs
        // dumps core; the rest of the row would hold.
        if (program_emulated && r.status == 128 + SIGQUIT) {
            RecordProperty("skipped_row", std::string(r.name) + ": QEMU reports the core dump");
            continue;
        }
        PtySetup setup = {pty_input};
        setup.at_query = r.act;
        PtyRun run = run_on_pty(setup);
        bool bad = false;
        EXPECT_EQ(mask_time(run.output, bad), r.output) << r.name;
        EXPECT_EQ(run.status, r.status) << r.name;
        expect_same_settings(run.after, run.before, r.name);
        EXPECT_EQ(run.while_stopped.has_value(), r.stops) << r.name;
        if (run.while_stopped)
            expect_same_settings(*run.while_stopped, run.before, std::string(r.name) + ", while stopped");
    }
}

// Whether the process sleeps in a call on standard output of the given byte
// count: a write held while the terminal's output is stopped. The call's
// number is not looked at: under an emulator it is the host's.
bool held_writing(pid_t pid, size_t count)
{
    std::istringstream call(read_file("/proc/" + std::to_string(pid) + "/syscall"));
    std::string number, fd, buffer, length;
    call >> number >> fd >> buffer >> length;
    std::ostringstream want;
    want << "0x" << std::hex << count;
    return fd == "0x1" && length == want.str();
}

// Answers the query with row 9 while the terminal's output is stopped
// (Ctrl-S, taken before the reply is readable), so that the program checks
// its row against 24 rows and then waits in the move to it; the window
// takes the new size there, and output goes on (Ctrl-Q).
std::function<void(int, pid_t)> resize_after_the_status_move(unsigned short rows,
                                                             unsigned short cols)
{
    return [rows, cols](int master, pid_t program) {
        const std::string answer = "\023\033[9;1R";
        if (write(master, answer.data(), answer.size()) < 0)
            ADD_FAILURE() << "answer not written";
        if (!wait_until([&] { return held_writing(program, strlen("\033[9;1H")); }))
            ADD_FAILURE() << "the move to the status row was not seen held";
        winsize size = {rows, cols, 0, 0};
        ioctl(master, TIOCSWINSZ, &size);
        if (write(master, "\021", 1) < 0)
            ADD_FAILURE() << "output not started again";
    };
}

// The window changes size while the search runs: the report goes back to
// the status line by the move while the saved row is still on the screen,
// and by a carriage return once it is not.
TEST(TerminalPty, WindowResizedDuringTheSearch)
{
    if (!file_exists("/proc/self/syscall"))
        GTEST_SKIP() << "this system does not show a process's current call";
    const std::string status = shown + "\033[6n\033[9;1HResolvendo...";
    const struct Row {
        const char* name;
        unsigned short rows, cols;
        std::string output;
    } rows[] = {
        {"shrunk above the saved row", 5, 40, status + "\r" + report_of_root_at_one},
        {"shrunk to one row above it", 8, 80, status + "\r" + report_of_root_at_one},
        {"shrunk to the saved row", 9, 40, status + "\033[9;1H" + report_of_root_at_one},
        {"shrunk below the saved row", 12, 40, status + "\033[9;1H" + report_of_root_at_one},
        {"grown", 50, 132, status + "\033[9;1H" + report_of_root_at_one},
    };
    for (const Row& r : rows) {
        PtySetup setup = {pty_input};
        setup.at_query = resize_after_the_status_move(r.rows, r.cols);
        PtyRun run = run_on_pty(setup);
        bool bad = false;
        EXPECT_EQ(mask_time(run.output, bad), r.output) << r.name;
        EXPECT_FALSE(bad) << r.name;
        EXPECT_EQ(run.status, 0) << r.name;
        EXPECT_EQ(run.unread, "") << r.name;
        expect_same_settings(run.after, run.before, r.name);
    }
}

// Ctrl-D before any key of the degree ends the input.
TEST(TerminalPty, EndOfInputAtTheDegreePrompt)
{
    PtyRun run = run_on_pty({"\004"});
    EXPECT_EQ(run.output, degree_prompt() + input_ended);
    EXPECT_EQ(run.status, 1);
}

// A terminal that never answers is waited for half a second, and then the
// run goes on: the upper bound only tells a wait from a hang.
TEST(TerminalPty, SilentTerminalIsWaitedForHalfASecond)
{
    PtyRun run = run_on_pty({pty_input});
    EXPECT_EQ(run.status, 0);
    EXPECT_GE(run.seconds, 0.45);
    EXPECT_LT(run.seconds, 5.0);
}

} // namespace
