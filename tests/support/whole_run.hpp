#pragma once

// Whole runs of the real program: the run itself through pipes in a fresh
// working directory, and the time text, which varies between runs.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "support/files.hpp"
#include "support/interface.hpp"
#include "support/listing.hpp"

// True when text is one that format_elapsed can write ("", "0,01 s",
// "2 min ", "1 h 2 min 5,07 s", ...).
bool is_time_text(const std::string& text);

// Empties the text after every "Tempo gasto: " up to its line end, so that
// a run compares byte for byte with the expected output; bad is set when a
// removed text is not of the time text's form.
std::string mask_time(const std::string& output, bool& bad);

// The text repeated n times.
std::string repeat(const std::string& text, int n);
std::vector<std::string> texts_of(std::initializer_list<std::vector<std::string>> parts);
std::vector<std::string> zeros(int n);

struct RunResult {
    std::string out;
    std::string err;
    int status;
    std::optional<std::string> file; // ULTIMA.DAT, when a regular file
    unsigned mode;                   // its permission bits
};

// A run that takes longer than this is taken to hang.
inline constexpr int run_deadline_s = 60;

// What a run may change: the build of the program that it starts, what the
// child sets (a limit, the environment, a stream) just before it starts it,
// a directory of the caller's to run in (kept after the run), how long the
// run may take, and the program's arguments.
struct RunSetup {
    const char* binary = RAIZ_BINARY;
    std::function<void()> before_exec;
    std::optional<std::string> dir = std::nullopt;
    int deadline_s = run_deadline_s;
    std::vector<std::string> arguments = {};
};

// Starts the program in a fresh directory (holding an earlier ULTIMA.DAT
// when one is given) with the three streams on pipes and no controlling
// terminal, feeds it the input while reading both outputs, and waits. A run
// that leaves anything but ULTIMA.DAT behind in its directory fails the test.
RunResult run_program(const std::string& input, const std::optional<std::string>& earlier,
                      const RunSetup& setup = {});

// Runs the program and checks every stream, the status and the file left.
void expect_run(const std::string& input, const std::optional<std::string>& earlier,
                const std::string& out, const std::string& err, int status,
                const std::optional<std::string>& file, const RunSetup& setup = {});
