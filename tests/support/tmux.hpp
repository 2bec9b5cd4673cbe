#pragma once

// The program inside tmux at 80x24: a pane on a private server, keys typed
// into it, its screen and cursor read back, and every byte sent to it
// recorded.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "support/shell.hpp"

// The shell words that start the program under test.
std::string program_words();

bool tmux_present();

#define REQUIRE_TMUX()                                                                            \
    do {                                                                                          \
        if (!tmux_present())                                                                      \
            GTEST_SKIP() << "tmux is not installed (make test installs it)";                     \
    } while (0)

// One tmux session on a private server, running one command in a fresh
// directory; the command's exit status lands in the file "status".
struct Pane {
    std::string dir;
    std::string tmux; // the tmux command line for this server and session
    std::string target;
};

Pane pane_start(const std::string& name, const std::string& command);

// A command that waits for go(), so that recording can start before it runs.
std::string started_after_go(const std::string& command);
void go(const Pane& pane);

void pane_stop(const Pane& pane);
// Stops the pane when the test ends, however it ends.
std::shared_ptr<const Pane> stop_at_end(const Pane& pane);

std::vector<std::string> pane_screen(const Pane& pane);
// The cursor as 1-based column and row.
std::pair<int, int> pane_cursor(const Pane& pane);
// The line's keys and Enter.
void pane_type(const Pane& pane, const std::string& line);
// Everything the program writes from now on goes to the file "raw".
void pane_record(const Pane& pane);

bool wait_for_row(const Pane& pane, size_t row, const std::string& text);
// The dialogue typed line by line as its prompts come: the degree once its
// prompt stands on row 2, each coefficient once its own stands on its row,
// from row 4 down; then waits for the prompt after the last line typed.
// Each prompt's row is compared as row_form gives it (Wine does not draw
// the blanks at a row's end). False when a prompt does not come.
bool type_dialogue(const Pane& pane, const std::vector<std::string>& lines,
                   const std::function<std::string(const std::string&)>& row_form =
                       [](const std::string& row) { return row; });
// Waits for the program's exit and gives its status.
int wait_for_exit(const Pane& pane);
// The recorded bytes, which tmux may still be writing when the program has
// ended: waits until they reach the given length.
std::string recorded(const Pane& pane, size_t at_least);
// Waits until the recorded bytes hold the text; true when they do.
bool recorded_has(const Pane& pane, const std::string& text);

// Checks all 24 rows; the row holding "Tempo gasto: " only by its form.
void expect_screen(const std::vector<std::string>& rows, const std::vector<std::string>& expected);

// The terminal turns each line feed into a carriage return and a line feed.
std::string on_terminal(const std::string& text);
