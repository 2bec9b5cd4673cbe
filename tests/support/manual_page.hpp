#pragma once

// What the tests of the manuals' examples share, whichever page they read:
// the program's output as a terminal shows it, the typed sessions and the
// "typed / read as" tables.

#include <ostream>
#include <string>
#include <utility>
#include <vector>

// A block of example lines and where it starts (page:line).
struct ExampleBlock {
    std::string where;
    std::vector<std::string> lines;
};

// One example: commands, each with what it prints; or a typed session (the
// dialogue) with the screen that follows it in the next block.
struct Example {
    std::string where;
    std::vector<std::pair<std::string, std::vector<std::string>>> commands;
    std::vector<std::string> dialogue;
    std::vector<std::string> screen;
    std::vector<std::string> arguments; // the session's: "raiz --todas"
};

// Named by where it starts, for a test's report.
void PrintTo(const Example& e, std::ostream* out);

// How a page writes a command: the prompt that starts it, the one that
// continues it on the next line (none when empty), and the command that,
// alone in its block (or with --todas), starts a typed session.
struct CommandSyntax {
    std::string prompt;
    std::string continuation;
    std::string session;
};

// The examples in the blocks. A block must start with a command, unless it
// is the screen of the typed session before it; what is wrong is added to
// problems.
std::vector<Example> examples_of_blocks(const std::vector<ExampleBlock>& blocks, const CommandSyntax& syntax,
                                        std::vector<std::string>& problems);

// A line as a terminal shows it: a carriage return goes back to the first
// column, where the next text writes over what was there; a bell shows
// nothing.
std::string as_shown(const std::string& line);
std::vector<std::string> shown_lines(const std::string& output);
std::string joined(const std::vector<std::string>& lines);
// The lines as a plain text's reader sees them: without the blanks at each
// line's end and the blank lines at either end.
std::vector<std::string> as_plain_text(std::vector<std::string> lines);

// The time text varies from run to run: a line that starts with the label
// keeps only the label, once what follows it is of the time text's form
// (a failure names where the lines come from).
std::vector<std::string> time_masked(std::vector<std::string> lines, const std::string& where);

// A typed session: the dialogue as a terminal shows it, each prompt
// followed by what was typed after it, and the screen that follows. The
// prompts alone must be the standard error stream, the screen standard
// output (the time masked), and the run must end with status 0. For a
// plain text the screen is compared without the blanks at its lines' ends
// and the blank lines at its ends, which a reader cannot see there.
void expect_session(const std::vector<std::string>& dialogue, const std::vector<std::string>& screen,
                    const std::string& where, bool plain_text = false,
                    const std::vector<std::string>& arguments = {});

// A row of a "typed / read as" table: the text typed as a coefficient and
// the listing's text for it.
struct Reading {
    std::string where;
    std::string typed;
    std::string read;
};

// The cells of a line, split at each separator.
std::vector<std::string> cells_of(const std::string& line, char separator);
// The rows of the tables under a header line that starts "| Typed |" or
// "| Digitado |", their cells cut at "|" and trimmed, in backquotes or not.
std::vector<Reading> pipe_table_readings(const std::string& file, const std::vector<std::string>& lines);
// The listing of the run that reads the row's text as its one coefficient
// must show the row's reading.
void expect_reading(const Reading& row);
