// The program on a terminal: inside tmux at 80x24, typed key by key or with
// piped input, checking the screen row by row and the bytes sent to it; and
// on a pseudo-terminal of our own, which answers the cursor query as each
// case says, or not at all.

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <functional>
#include <sstream>
#include <sys/ioctl.h>
#include <unistd.h>
#include <vector>

#include "support/files.hpp"
#include "support/program.hpp"
#include "support/pty.hpp"
#include "support/tmux.hpp"
#include "support/wait.hpp"
#include "support/whole_run.hpp"

namespace {

// The rows of the prompts as the screen shows them.
const std::string degree_row = shown_line(degree_prompt());
// The report of a root at 1 + 0i with both tests 0, time masked.
const std::vector<std::string> root_at_one_rows = lines_of(root_at_one);
// The status line and, below a blank row, a stop's message.
std::vector<std::string> stop_rows(const std::string& stop)
{
    return {status_line, "", shown_line(stop)};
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

TEST(Terminal, TypedDialogueThenListingAndReport)
{
    REQUIRE_TMUX();
    Pane pane = pane_start("dialogue", program_words());
    auto stop = stop_at_end(pane);

    ASSERT_TRUE(type_dialogue(pane, {"2", "1", "-3"}));
    expect_screen(pane_screen(pane), screen({{"", degree_row + "2", "", coefficient_prompt(2) + "1",
                                              coefficient_prompt(1) + "-3", coefficient_prompt(0)}}));

    pane_record(pane);
    pane_type(pane, "2");
    EXPECT_EQ(wait_for_exit(pane), 0);
    expect_screen(pane_screen(pane), screen({lines_of(echo_text(2, quadratic_listing)), root_at_one_rows}));
    EXPECT_EQ(pane_cursor(pane), std::make_pair(1, 20));

    // The screen is cleared, the row asked for, and the status line and the
    // report both placed at column 1 of row 9.
    std::string expected = "2\r\n\033[H\033[2J" + on_terminal(echo_text(2, quadratic_listing)) +
                           "\033[6n\033[9;1H" + status_line + "\033[9;1H" + on_terminal(root_at_one);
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
                  screen({lines_of(echo_text(2, "  1  0.3333+0.6667i  2.5000")),
                          lines_of(report_text("-0.132109596558354", "1.274313246119938", "5.67E-16",
                                               "3.46E-16", "Laguerre"))}));
    EXPECT_EQ(pane_cursor(pane), std::make_pair(1, 20));
    EXPECT_TRUE(recorded_has(pane, "\033[H\033[2J"));
    EXPECT_TRUE(recorded_has(pane, "\033[6n\033[9;1H" + status_line + "\033[9;1H" + on_terminal(report_heading)));
    EXPECT_EQ(read_file(pane.dir + "/ULTIMA.DAT"), "1 0.3333+0.6667i 2.5000 ");
}

TEST(Terminal, NoRootMessageBelowTheStatusLine)
{
    REQUIRE_TMUX();
    Pane pane = pane_start("noroot", program_words());
    auto stop = stop_at_end(pane);
    ASSERT_TRUE(wait_for_row(pane, 2, degree_row));
    for (const char* line : {"2", "100000000000000000000", "100000000000000000000", "100000000000000000000"})
        pane_type(pane, line);
    EXPECT_EQ(wait_for_exit(pane), 1);
    expect_screen(pane_screen(pane),
                  screen({lines_of(echo_text(2, "  100000000000000000000  100000000000000000000  "
                                                "100000000000000000000")),
                          stop_rows(no_root)}));
    EXPECT_EQ(pane_cursor(pane), std::make_pair(1, 12));
}

TEST(Terminal, DivisionStopAfterTheStatusLine)
{
    REQUIRE_TMUX();
    Pane pane = pane_start("division", program_words());
    auto stop = stop_at_end(pane);
    ASSERT_TRUE(wait_for_row(pane, 2, degree_row));
    pane_type(pane, "0");
    pane_type(pane, "5");
    EXPECT_EQ(wait_for_exit(pane), 1);
    expect_screen(pane_screen(pane), screen({lines_of(echo_text(0, "  5")), stop_rows(division_by_zero)}));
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
    ASSERT_TRUE(wait_for_row(pane, 2, degree_row));
    shell(pane.tmux + " send-keys -t " + pane.target + " -l -- " + shell_quoted("1\n1\n-1\necho TYPED\n"));
    std::string typed = pane.dir + "/typed";
    ASSERT_TRUE(wait_until([&] { return file_exists(typed); }));
    EXPECT_EQ(read_file(typed), "echo TYPED");
    expect_screen(pane_screen(pane), screen({lines_of(echo_text(1, "  1  -1")), root_at_one_rows}));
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
    std::string listing = "  1  -1" + repeat("  0", 23);
    for (int i = 1; i < rows; i++)
        listing += "\n" + repeat("  0", 26);
    std::vector<std::string> all = lines_of(echo_text(zero_padded_degree(rows), listing));
    all.insert(all.end(), root_at_one_rows.begin(), root_at_one_rows.end());
    all.push_back("");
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
        EXPECT_TRUE(recorded_has(pane, "\033[6n\033[" + row + ";1H" + status_line + "\033[" + row +
                                           ";1H" + on_terminal(report_heading)))
            << r.session;
    }
}

// raiz --todas with more roots than rows: the table scrolls as the listing
// does, and the screen ends with the last rows of the table as a pipe gets
// them, the time and the cursor below it.
TEST(Terminal, AllRootsTableScrolls)
{
    REQUIRE_TMUX();
    // z^30 - 1: a table of 30 rows below a listing of two.
    const std::string input = "30\n1\n" + repeat("0\n", 29) + "-1\n";
    RunSetup setup;
    setup.arguments = {"--todas"};
    RunResult piped = run_program(input, std::nullopt, setup);
    ASSERT_EQ(piped.status, 0);
    bool bad = false;
    std::string text = mask_time(piped.out, bad);
    EXPECT_FALSE(bad);
    text.erase(text.find(status_line + "\r"), status_line.size() + 1);
    std::vector<std::string> all;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        all.push_back(line);
    all.push_back("");
    ASSERT_GT(all.size(), 24u);

    Pane pane = pane_start("all-roots", started_after_go(program_words() + " --todas < input"));
    auto stop = stop_at_end(pane);
    write_file(pane.dir + "/input", input);
    pane_record(pane);
    go(pane);
    EXPECT_EQ(wait_for_exit(pane), 0);
    expect_screen(pane_screen(pane), std::vector<std::string>(all.end() - 24, all.end()));
    EXPECT_EQ(pane_cursor(pane), std::make_pair(1, 24));
    EXPECT_TRUE(recorded_has(pane, "\033[6n\033[10;1H" + status_line + "\033[10;1H" +
                                       on_terminal(all_roots_heading)));
}

const std::string& pty_input = quadratic_input;
const std::string& dialogue = quadratic_err;
const std::string& report_of_root_at_one = root_at_one;

const std::string shown = dialogue + "\033[H\033[2J" + echo_text(2, quadratic_listing);
const std::string with_row = shown + "\033[6n\033[9;1H" + status_line + "\033[9;1H" + report_of_root_at_one;
const std::string without_row = shown + "\033[6n" + status_line + "\r" + report_of_root_at_one;
const std::string not_asked = shown + status_line + "\r" + report_of_root_at_one;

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
        {"dumb terminal", "dumb", "\033[9;1R", dialogue + echo_text(2, quadratic_listing) + status_line + "\r" +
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

// The size the terminal tells bounds the row only where it tells one: a new
// terminal's 0 by 0, 0 rows or 0 columns say nothing, and the row answered
// is used; a row past the rows told is none, and the report goes back by a
// carriage return.
TEST(TerminalPty, RowOnATerminalOfTheSizeItTells)
{
    const struct Row {
        const char* name;
        winsize size;
        std::string output;
    } rows[] = {
        {"24 by 80", {24, 80, 0, 0}, with_row},
        {"0 by 0, as a new terminal tells", {0, 0, 0, 0}, with_row},
        {"0 columns", {24, 0, 0, 0}, with_row},
        {"0 rows", {0, 80, 0, 0}, with_row},
        {"1 column", {24, 1, 0, 0}, with_row},
        {"the row answered the last", {9, 80, 0, 0}, with_row},
        {"the row answered past the last", {8, 80, 0, 0}, without_row},
    };
    for (const Row& r : rows) {
        PtySetup setup = {pty_input, "xterm", "\033[9;1R"};
        setup.size = r.size;
        PtyRun run = run_on_pty(setup);
        bool bad = false;
        EXPECT_EQ(mask_time(run.output, bad), r.output) << r.name;
        EXPECT_FALSE(bad) << r.name;
        EXPECT_EQ(run.status, 0) << r.name;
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
              "\033[H\033[2J" + echo_text(2, quadratic_listing) + status_line + "\r" + report_of_root_at_one);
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
        bool dumps_core = false;
    } rows[] = {
        {"Ctrl-C", key("\003"), 128 + SIGINT, shown + "\033[6n", false},
        {"Ctrl-\\", key("\034"), 128 + SIGQUIT, shown + "\033[6n", false, true},
        {"SIGTERM", signal_to_program(SIGTERM), 128 + SIGTERM, shown + "\033[6n", false},
        {"SIGHUP", signal_to_program(SIGHUP), 128 + SIGHUP, shown + "\033[6n", false},
        {"SIGUSR1", signal_to_program(SIGUSR1), 128 + SIGUSR1, shown + "\033[6n", false},
        {"SIGALRM", signal_to_program(SIGALRM), 128 + SIGALRM, shown + "\033[6n", false},
        {"SIGXCPU", signal_to_program(SIGXCPU), 128 + SIGXCPU, shown + "\033[6n", false, true},
        {"Ctrl-Z, then continued", key("\032"), 0, without_row, true},
        {"SIGTTOU, then continued", signal_to_program(SIGTTOU), 0, without_row, true},
    };
    for (const Row& r : rows) {
        // QEMU writes its own line on the terminal when the program it runs
        // dumps core; the rest of the row would hold.
        if (program_emulated && r.dumps_core) {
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
    const std::string status = shown + "\033[6n\033[9;1H" + status_line;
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
