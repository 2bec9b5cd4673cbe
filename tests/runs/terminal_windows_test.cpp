// The Windows build on a console: raiz.exe through Wine inside tmux at
// 80x24, typed key by key, its screens checked row by row.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/files.hpp"
#include "support/program.hpp"
#include "support/shell.hpp"
#include "support/tmux.hpp"
#include "support/wait.hpp"
#include "support/whole_run.hpp"

namespace {

std::string trimmed(std::string row)
{
    row.erase(row.find_last_not_of(' ') + 1);
    return row;
}

// The rows of the degree's prompt and of the request for Enter, without the
// blanks at their ends (below).
const std::string degree_row = trimmed(shown_line(degree_prompt()));
const std::string close_window_row = shown_line(close_window);

// Checks all 24 rows, the time only by its form. Wine draws the blanks at
// a row's end as a move of the cursor, which the pane does not keep: the
// rows are compared without them.
void expect_console(const Pane& pane, std::vector<std::string> expected)
{
    const std::string label = trimmed(time_label);
    expected.resize(24);
    std::vector<std::string> rows = pane_screen(pane);
    ASSERT_EQ(rows.size(), 24u);
    for (size_t i = 0; i < 24; i++) {
        std::string row = trimmed(rows[i]);
        if (row.starts_with(label)) {
            std::string time = row.size() > label.size() ? row.substr(label.size() + 1) : "";
            EXPECT_TRUE(is_time_text(time)) << "row " << i + 1 << ": " << row;
            row = label;
        }
        EXPECT_EQ(row, trimmed(expected[i])) << "row " << i + 1;
    }
}

// The screen at the end of a run whose listing takes one row: the echo, the
// report over the status line and, as the program is alone in its console
// under Wine, the request for Enter below it.
std::vector<std::string> final_screen(int degree, const std::string& listing,
                                      const std::string& report)
{
    return lines_of(echo_text(degree, listing) + report + close_window);
}

struct ModesRow {
    const char* name;
    std::vector<std::string> typed;
    bool interrupt;     // Ctrl-C after the lines typed
    const char* status; // the program's, as the helper writes it; null: not checked
};

// The console's modes and code pages are as they were after the program,
// however it ends. Under Wine a process ended by Ctrl-C gives the status 0,
// where Windows gives 0xc000013a: that status is not checked.
TEST(WindowsConsole, ModesAsTheyWereAfterTheProgram)
{
    REQUIRE_TMUX();
    const ModesRow rows[] = {
        {"the report", {"1", "1", "-1"}, false, "0"},
        {"a floating-point stop", {"1", "0/0"}, false, "0x1"},
        {"Ctrl-C at a coefficient's prompt", {"2"}, true, nullptr},
        {"Ctrl-C at the degree's prompt", {}, true, nullptr},
    };
    for (const ModesRow& row : rows) {
        SCOPED_TRACE(row.name);
        Pane pane = pane_start("modes", program_command(shell_quoted(RAIZ_CONSOLE_MODES_OF)));
        auto stop = stop_at_end(pane);
        ASSERT_TRUE(wait_for_row(pane, 2, degree_row));
        for (const std::string& line : row.typed)
            pane_type(pane, line);
        // The helper's file is whole once its last line is: the status.
        std::string path = pane.dir + "/modes";
        auto written = [&] {
            return file_exists(path) && read_file(path).find("status ") != std::string::npos;
        };
        if (row.interrupt) {
            // The prompt is on the screen before the read begins, and Wine
            // passes over a Ctrl-C that no read waits for: it is sent again
            // until the program has ended. The terminal's SIGINT also ends
            // the pane's shell, which then writes no status of its own.
            ASSERT_TRUE(wait_until([&] {
                shell(pane.tmux + " send-keys -t " + pane.target + " C-c");
                return written();
            }));
        } else {
            ASSERT_EQ(wait_for_exit(pane), 0);
        }
        ASSERT_TRUE(wait_until(written));
        std::istringstream lines(read_file(path));
        std::string before;
        std::string after;
        std::string status;
        std::getline(lines, before);
        std::getline(lines, after);
        std::getline(lines, status);
        EXPECT_TRUE(before.starts_with("before: input mode ")) << before;
        EXPECT_EQ(before.find("none"), std::string::npos) << before;
        EXPECT_EQ("after: " + before.substr(before.find(':') + 2), after);
        if (row.status != nullptr) {
            EXPECT_EQ(status, std::string("status ") + row.status);
        }
    }
}

// The session of the README: its two screens, and the same root.
TEST(WindowsConsole, ReadmeSession)
{
    REQUIRE_TMUX();
    Pane pane = pane_start("readme", program_words());
    auto stop = stop_at_end(pane);

    ASSERT_TRUE(type_dialogue(pane, {"2", "1", "1/3+2/3i"}, trimmed));
    expect_console(pane, {"", shown_line(degree_prompt()) + "2", "", coefficient_prompt(2) + "1",
                          coefficient_prompt(1) + "1/3+2/3i", coefficient_prompt(0)});

    pane_type(pane, "2.5");
    // Under Wine the program is the only one in its console, as after a
    // double click, so it asks for Enter below the report.
    ASSERT_TRUE(wait_for_row(pane, 21, close_window_row));
    expect_console(pane, final_screen(2, "  1  0.3333+0.6667i  2.5000",
                                      report_text("-0.132109596558354", "1.274313246119938",
                                                  "5.67E-16", "3.46E-16", "Laguerre")));
    pane_type(pane, "");
    EXPECT_EQ(wait_for_exit(pane), 0);
}

// A typed line longer than a console read's piece: read whole, its first 100
// characters kept, its rest dropped, and the next line its own.
TEST(WindowsConsole, LongTypedLine)
{
    REQUIRE_TMUX();
    Pane pane = pane_start("long", program_words());
    auto stop = stop_at_end(pane);

    ASSERT_TRUE(type_dialogue(pane, {"1", "1"}, trimmed));
    pane_type(pane, "-1" + std::string(98, ' ') + std::string(400, '5'));
    ASSERT_TRUE(wait_for_row(pane, 21, close_window_row));
    expect_console(pane, final_screen(1, "  1  -1", root_at_one));
    pane_type(pane, "");
    EXPECT_EQ(wait_for_exit(pane), 0);
}

// The console's line editor, as the manual for Windows says: typed 2, the
// left arrow and 1 give the line "12", where a Linux terminal passes the
// arrow's bytes on and the line reads 21.
TEST(WindowsConsole, ArrowKeysEditTheTypedLine)
{
    REQUIRE_TMUX();
    Pane pane = pane_start("arrows", program_words());
    auto stop = stop_at_end(pane);

    ASSERT_TRUE(type_dialogue(pane, {"1", "1"}, trimmed));
    shell(pane.tmux + " send-keys -t " + pane.target + " 2 Left 1 Enter");
    ASSERT_TRUE(wait_for_row(pane, 21, close_window_row));
    expect_console(pane, final_screen(1, "  1  12",
                                      report_text("-12.000000000000000", "0.000000000000000", "0.00E+00",
                                                  "0.00E+00", "Laguerre")));
    pane_type(pane, "");
    EXPECT_EQ(wait_for_exit(pane), 0);
}

// The tests of the Windows suite that need a console of their own, which
// ctest does not give it: run here on Wine's console, where they must pass,
// none skipped.
TEST(WindowsConsole, SuiteTestsOfTheConsole)
{
    REQUIRE_TMUX();
    Pane pane = pane_start("suite", program_command(shell_quoted(RAIZ_TESTS_OF)) +
                                        " --gtest_filter='ConsoleWindows.*' >suite 2>&1");
    auto stop = stop_at_end(pane);
    EXPECT_EQ(wait_for_exit(pane), 0);
    std::string out = read_file(pane.dir + "/suite");
    EXPECT_NE(out.find("[  PASSED  ] 1 test."), std::string::npos) << out;
    EXPECT_EQ(out.find("SKIPPED"), std::string::npos) << out;
}

} // namespace
