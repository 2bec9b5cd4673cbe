/*
 * Turns the examples printed in the manuals into checks against real runs. examples_of_blocks
 * pairs each command with its printed output, and a typed session with the screen in the next
 * block. expect_session splits a dialogue into prompts and typed input, runs the program on the
 * input and compares both output streams. Table rows go from pipe_table_readings to
 * expect_reading, one run a row. Screens are compared only after as_shown has resolved overwritten
 * text in the program's output and time_masked has cut the time from both sides.
 */
#include "support/manual_page.hpp"

#include <gtest/gtest.h>

#include <sstream>

#include "support/files.hpp"
#include "support/interface.hpp"
#include "support/whole_run.hpp"

namespace {

// One character of UTF-8 text, with its continuation bytes.
std::vector<std::string> characters(const std::string& text)
{
    std::vector<std::string> chars;
    for (char c : text) {
        // Continuation bytes have the form 10xxxxxx, so "ç", two bytes, becomes one entry and
        // as_shown counts columns in characters. One with nothing before it stands alone.
        if ((static_cast<unsigned char>(c) & 0xC0) == 0x80 && !chars.empty())
            chars.back() += c;
        else
            chars.push_back(std::string(1, c));
    }
    return chars;
}

std::string trimmed(const std::string& text)
{
    size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return "";
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string without_backquotes(const std::string& cell)
{
    std::string text = trimmed(cell);
    // The size test keeps a lone backquote from counting as both ends. Blanks inside the quotes
    // survive, as trimming came first.
    if (text.size() >= 2 && text.front() == '`' && text.back() == '`')
        text = text.substr(1, text.size() - 2);
    return text;
}

// The length of the prompt that starts a line of the dialogue, or 0.
size_t prompt_length(const std::string& line)
{
    static const std::string degree = shown_line(degree_prompt());
    // A coefficient's prompt: its words, the power and its end.
    static const std::string sample = coefficient_prompt(0);
    // The prompt for power 0 is cut at its "0" into the words before the number and the " : "
    // after it, so the words must hold no other 0.
    static const std::string coefficient = sample.substr(0, sample.find('0'));
    static const std::string end = sample.substr(sample.find('0') + 1);
    if (line.rfind(degree, 0) == 0)
        return degree.size();
    if (line.rfind(coefficient, 0) != 0)
        return 0;
    size_t at = coefficient.size();
    size_t digits = line.find_first_not_of("0123456789", at);
    // In "Coeficiente do termo de grau 12 : 5" the digits end after 12 and " : " must follow, so
    // the length reaches up to the 5. A line without digits, or ending in them, gives 0.
    return digits != at && digits != std::string::npos && line.compare(digits, end.size(), end) == 0
               ? digits + end.size()
               : 0;
}

} // namespace

std::string as_shown(const std::string& line)
{
    std::vector<std::string> cells;
    size_t column = 0;
    for (const std::string& c : characters(line)) {
        if (c == "\r") {
            // Only the column moves; the cells stay until overwritten, so "Resolvendo...\rRAIZ"
            // shows "RAIZlvendo...".
            column = 0;
        } else if (c != "\a") {
            // column never passes cells.size(), so a push always lands at column.
            if (column < cells.size())
                cells[column] = c;
            else
                cells.push_back(c);
            column++;
        }
    }
    std::string shown;
    for (const std::string& c : cells)
        shown += c;
    return shown;
}

std::vector<std::string> shown_lines(const std::string& output)
{
    std::vector<std::string> lines;
    for (const std::string& line : lines_of(output))
        lines.push_back(as_shown(line));
    return lines;
}

std::string joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

std::vector<std::string> as_plain_text(std::vector<std::string> lines)
{
    // On a line all of blanks npos + 1 wraps to 0, and the whole line is erased.
    for (std::string& line : lines)
        line.erase(line.find_last_not_of(' ') + 1);
    while (!lines.empty() && lines.back().empty())
        lines.pop_back();
    while (!lines.empty() && lines.front().empty())
        lines.erase(lines.begin());
    return lines;
}

std::vector<std::string> time_masked(std::vector<std::string> lines, const std::string& where)
{
    // The label loses its final blank, so that a line whose end was trimmed still matches.
    static const std::string label = time_label.substr(0, time_label.find_last_not_of(' ') + 1);
    for (std::string& line : lines) {
        if (line.rfind(label, 0) != 0)
            continue;
        std::string rest = line.substr(label.size());
        bool of_form = rest.empty() || (rest[0] == ' ' && is_time_text(rest.substr(1)));
        // A wrong form fails the test here but the line is masked all the same, so the comparison
        // of screens does not report it again.
        EXPECT_TRUE(of_form) << where << ": not a time text: " << line;
        line = label;
    }
    return lines;
}

void expect_session(const std::vector<std::string>& dialogue, const std::vector<std::string>& screen,
                    const std::string& where, bool plain_text, const std::vector<std::string>& arguments)
{
    std::string err, input;
    for (const std::string& line : dialogue) {
        size_t prompt = prompt_length(line);
        if (prompt > 0) {
            err += line.substr(0, prompt);
            // The line feed goes to the input alone: the terminal shows the typed Enter, the
            // program does not write it to standard error. A line without a prompt, such as a
            // blank one, is the program's own and keeps its line feed in err.
            input += line.substr(prompt) + "\n";
        } else {
            err += line + "\n";
        }
    }
    RunSetup setup;
    setup.arguments = arguments;
    RunResult run = run_program(input, std::nullopt, setup);
    EXPECT_EQ(run.err, err) << where;
    EXPECT_EQ(run.status, 0) << where;
    std::vector<std::string> shown = time_masked(shown_lines(run.out), where);
    std::vector<std::string> expected = time_masked(screen, where);
    if (plain_text) {
        shown = as_plain_text(shown);
        expected = as_plain_text(expected);
    }
    EXPECT_EQ(joined(shown), joined(expected)) << where;
}

std::vector<std::string> cells_of(const std::string& line, char separator)
{
    std::vector<std::string> cells;
    std::istringstream in(line);
    // A separator at the end opens no cell: "| a | b |" gives "", " a " and " b ".
    for (std::string cell; std::getline(in, cell, separator);)
        cells.push_back(cell);
    return cells;
}

std::vector<Reading> pipe_table_readings(const std::string& file, const std::vector<std::string>& lines)
{
    std::vector<Reading> rows;
    bool in = false;
    for (size_t i = 0; i < lines.size(); i++) {
        const std::string& line = lines[i];
        if (line.rfind("| Typed ", 0) == 0 || line.rfind("| Digitado ", 0) == 0) {
            in = true;
            // With the loop's own step this passes both the header and the rule below it.
            i++; // the line under the header
            continue;
        }
        if (in && line.rfind("|", 0) != 0)
            in = false;
        if (in) {
            std::vector<std::string> cells = cells_of(line, '|');
            // The first cell is the empty text before the leading bar, so typed and read are cells
            // 1 and 2.
            if (cells.size() >= 3)
                rows.push_back(
                    {file + ":" + std::to_string(i + 1), without_backquotes(cells[1]), without_backquotes(cells[2])});
        }
    }
    return rows;
}

void expect_reading(const Reading& row)
{
    // Degree 1 with leading coefficient 1, so the row's text is read as the constant term.
    RunResult run = run_program("1\n1\n" + row.typed + "\n", std::nullopt);
    std::vector<std::string> out = lines_of(run.out);
    // The listing is the sixth line, after a blank, the degree, a blank, the heading and a blank;
    // ASSERT returns before out[5] could be out of range.
    ASSERT_GE(out.size(), 6u) << row.where << ": " << row.typed;
    EXPECT_EQ(out[5], "  1  " + row.read) << row.where << ": " << row.typed;
}

void PrintTo(const Example& e, std::ostream* out)
{
    *out << e.where;
}

namespace {

// The session command alone, or with --todas, the other way of running
// that holds a dialogue (any other option answers and ends).
bool is_session(const std::string& command, const std::string& session, std::vector<std::string>& arguments)
{
    if (command == session)
        return true;
    if (command != session + " --todas")
        return false;
    arguments = {"--todas"};
    return true;
}

} // namespace

std::vector<Example> examples_of_blocks(const std::vector<ExampleBlock>& blocks, const CommandSyntax& syntax,
                                        std::vector<std::string>& problems)
{
    auto starts = [](const std::string& line, const std::string& prompt) {
        return !prompt.empty() && line.rfind(prompt, 0) == 0;
    };
    std::vector<Example> examples;
    for (size_t b = 0; b < blocks.size(); b++) {
        const ExampleBlock& block = blocks[b];
        // A session's screen never gets here, since the session before it has already stepped over
        // that block.
        if (block.lines.empty() || !starts(block.lines[0], syntax.prompt)) {
            problems.push_back(block.where + ": an example that neither starts with a command "
                                             "nor is the screen of the typed session before it");
            continue;
        }
        Example e{block.where, {}, {}, {}, {}};
        const auto& lines = block.lines;
        // The body advances i. Each pass begins on a prompt line: the first was checked above, and
        // the output loop stops only at the next prompt or the end.
        for (size_t i = 0; i < lines.size();) {
            std::string command = lines[i++].substr(syntax.prompt.size());
            while (i < lines.size() && starts(lines[i], syntax.continuation))
                command += "\n" + lines[i++].substr(syntax.continuation.size());
            std::vector<std::string> shown;
            while (i < lines.size() && !starts(lines[i], syntax.prompt))
                shown.push_back(lines[i++]);
            e.commands.push_back({command, shown});
        }
        if (e.commands.size() == 1 && is_session(e.commands[0].first, syntax.session, e.arguments)) {
            e.dialogue = e.commands[0].second;
            // The session's lines move to dialogue, and commands is left empty.
            e.commands.clear();
            // A next block that starts with a command is an example of its own, so it is not taken
            // as the screen; the session is still added, with its screen empty.
            if (b + 1 == blocks.size() || blocks[b + 1].lines.empty() || starts(blocks[b + 1].lines[0], syntax.prompt))
                problems.push_back(block.where + ": a typed session without the screen after it");
            else
                e.screen = blocks[++b].lines;
        }
        examples.push_back(e);
    }
    return examples;
}
