/*
 * Drives a program in a detached tmux session, one tmux command line per step, run through the
 * shell. pane_start makes the directory, the socket and the session, and the functions that type,
 * capture and record reuse the command prefix and target kept in the Pane. The exit status, the
 * recorded bytes and the go signal pass through files in that directory, which the waiting
 * functions poll with wait_until.
 */
#include "support/tmux.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "support/files.hpp"
#include "support/program.hpp"
#include "support/wait.hpp"
#include "support/whole_run.hpp"

std::string program_words()
{
    return program_command(shell_quoted(RAIZ_BINARY));
}

bool tmux_present()
{
    return system("command -v tmux >/dev/null 2>&1") == 0;
}

Pane pane_start(const std::string& name, const std::string& command)
{
    Pane pane;
    pane.dir = make_temp_dir("raiz-run");
    // A server of its own, its socket in the pane's directory, so that
    // nothing is left behind once the directory is removed.
    pane.tmux = "env -u TMUX tmux -u -f /dev/null -S " + shell_quoted(pane.dir + "/tmux");
    // The name goes unquoted into the tmux command lines, so it must hold no blanks or shell
    // characters.
    pane.target = name;
    // The pane stays open after the program so that its screen can be read;
    // the sleep also ends a session that a failed test left behind.
    std::string run = command + "; echo $? > status; exec sleep 120";
    // The default shell is set before the session exists, since that shell runs the pane's
    // command.
    shell(pane.tmux + " start-server \\; set-option -g default-shell /bin/sh \\; new-session -d -s " +
          name + " -x 80 -y 24 -c " + shell_quoted(pane.dir) + " " + shell_quoted(run));
    return pane;
}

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

std::shared_ptr<const Pane> stop_at_end(const Pane& pane)
{
    // The pointer holds the caller's address and its deleter calls pane_stop, so the Pane must
    // outlive it: declare the Pane first, never pass a temporary.
    return std::shared_ptr<const Pane>(&pane, [](const Pane* p) { pane_stop(*p); });
}

std::vector<std::string> pane_screen(const Pane& pane)
{
    // -N keeps the blanks at the ends of rows.
    std::string text = shell(pane.tmux + " capture-pane -p -N -t " + pane.target);
    std::vector<std::string> rows;
    std::istringstream lines(text);
    for (std::string row; std::getline(lines, row);)
        rows.push_back(row);
    return rows;
}

std::pair<int, int> pane_cursor(const Pane& pane)
{
    std::string text = shell(pane.tmux + " display-message -p -t " + pane.target +
                             " '#{cursor_x} #{cursor_y}'");
    // tmux counts from 0, so its "0 19" becomes column 1, row 20; an empty answer gives 0, 0,
    // which is no cell.
    int x = -1, y = -1;
    std::istringstream(text) >> x >> y;
    return {x + 1, y + 1};
}

void pane_type(const Pane& pane, const std::string& line)
{
    // With -l the text "Enter" is typed as letters and not as the key, and -- lets a line such as
    // "-3" begin with a dash.
    shell(pane.tmux + " send-keys -t " + pane.target + " -l -- " + shell_quoted(line));
    shell(pane.tmux + " send-keys -t " + pane.target + " Enter");
}

void pane_record(const Pane& pane)
{
    shell(pane.tmux + " pipe-pane -o -t " + pane.target + " " +
          shell_quoted("cat > " + shell_quoted(pane.dir + "/raw")));
}

bool wait_for_row(const Pane& pane, size_t row, const std::string& text)
{
    return wait_until([&] {
        std::vector<std::string> rows = pane_screen(pane);
        return rows.size() >= row && rows[row - 1] == text;
    });
}

bool type_dialogue(const Pane& pane, const std::vector<std::string>& lines,
                   const std::function<std::string(const std::string&)>& row_form)
{
    if (!wait_for_row(pane, 2, row_form(shown_line(degree_prompt()))))
        return false;
    int degree = std::stoi(lines.at(0));
    for (size_t k = 0; k < lines.size(); k++) {
        pane_type(pane, lines[k]);
        int power = degree - static_cast<int>(k);
        if (!wait_for_row(pane, 4 + k, row_form(coefficient_prompt(power))))
            return false;
    }
    return true;
}

int wait_for_exit(const Pane& pane)
{
    std::string path = pane.dir + "/status";
    // The shell creates the file before echo writes to it, so an empty one is no answer yet.
    if (!wait_until([&] { return file_exists(path) && !read_file(path).empty(); }))
        return -1;
    return std::stoi(read_file(path));
}

std::string recorded(const Pane& pane, size_t at_least)
{
    std::string path = pane.dir + "/raw";
    wait_until([&] { return file_exists(path) && read_file(path).size() >= at_least; });
    return read_file(path);
}

bool recorded_has(const Pane& pane, const std::string& text)
{
    std::string path = pane.dir + "/raw";
    return wait_until([&] { return file_exists(path) && read_file(path).find(text) != std::string::npos; });
}

void expect_screen(const std::vector<std::string>& rows, const std::vector<std::string>& expected)
{
    // A failed ASSERT returns from here, which keeps the indexing below within both lists.
    ASSERT_EQ(rows.size(), 24u);
    ASSERT_EQ(expected.size(), 24u);
    for (size_t i = 0; i < 24; i++) {
        bool bad = false;
        std::string row = mask_time(rows[i], bad);
        EXPECT_FALSE(bad) << "row " << i + 1 << ": " << rows[i];
        EXPECT_EQ(row, expected[i]) << "row " << i + 1;
    }
}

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
