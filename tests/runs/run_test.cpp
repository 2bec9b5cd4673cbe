// Whole runs of the program through pipes: the full standard input of each
// case, and the exact standard output (time text masked), standard error,
// exit status and coefficient file left behind.

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "support/build.hpp"
#include "support/files.hpp"
#include "support/test_name.hpp"
#include "support/whole_run.hpp"

namespace {

// The whole runs, each folder under the fixtures one.
std::vector<std::string> fixture_names()
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(RAIZ_FIXTURES))
        if (entry.is_directory())
            names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Each of these runs in the child, in the run's directory, just before the
// program starts.
std::function<void()> resource_limit(int resource, rlim_t bytes)
{
    return [resource, bytes] {
        rlimit lim = {bytes, bytes};
        setrlimit(resource, &lim);
    };
}

// A pipe whose reader is gone. The runner ignores SIGPIPE, and the program
// inherits that unless the setup puts back the default.
void output_to_pipe_without_reader()
{
    int p[2];
    if (pipe(p) != 0)
        _exit(125);
    close(p[0]);
    dup2(p[1], 1);
}

const std::map<std::string, std::function<void()>> fixed_setup_lines = {
    {"stdin closed", [] { close(0); }},
    {"stdin directory", [] { dup2(open(".", O_RDONLY), 0); }},
    {"stdout closed", [] { close(1); }},
    {"stdout full", [] { dup2(open("/dev/full", O_WRONLY), 1); }},
    {"stdout reader-gone", output_to_pipe_without_reader},
    {"SIGPIPE default", [] { signal(SIGPIPE, SIG_DFL); }},
    {"ULTIMA.DAT fifo", [] { mkfifo("ULTIMA.DAT", 0666); }},
    // Written in place, with SIGPIPE held while it is: a link to a device,
    // or a FIFO whose reader is the program itself, left open for it.
    {"ULTIMA.DAT link-to-null", [] { symlink("/dev/null", "ULTIMA.DAT"); }},
    {"ULTIMA.DAT fifo-with-reader",
     [] {
         mkfifo("ULTIMA.DAT", 0666);
         open("ULTIMA.DAT", O_RDONLY | O_NONBLOCK);
     }},
};

// One line of a fixture's setup as what the child does; empty when the line
// is none of them.
std::function<void()> setup_step(const std::string& line)
{
    auto fixed = fixed_setup_lines.find(line);
    if (fixed != fixed_setup_lines.end())
        return fixed->second;
    // The stack's, so that no buffer of the run takes more than a few KiB.
    const std::pair<std::string, int> limits[] = {{"file-size-limit ", RLIMIT_FSIZE},
                                                  {"stack-limit ", RLIMIT_STACK}};
    for (const auto& [limit, resource] : limits)
        if (line.starts_with(limit) && line.size() > limit.size() &&
            line.find_first_not_of("0123456789", limit.size()) == std::string::npos)
            return resource_limit(resource, std::stoull(line.substr(limit.size())));
    return nullptr;
}

// The steps of the fixture's setup, in its order; false when a line is not
// understood.
bool read_setup(const std::string& dir, std::function<void()>& before_exec)
{
    if (!file_exists(dir + "/setup"))
        return true;
    std::vector<std::function<void()>> steps;
    std::istringstream lines(read_file(dir + "/setup"));
    for (std::string line; std::getline(lines, line);) {
        std::function<void()> step = setup_step(line);
        if (!step) {
            ADD_FAILURE() << dir << "/setup: no such step: " << line;
            return false;
        }
        steps.push_back(step);
    }
    before_exec = [steps] {
        for (const auto& step : steps)
            step();
    };
    return true;
}

// The setup lines of runs that end on a signal Windows has not: SIGPIPE, and
// SIGXFSZ past a file-size limit.
bool needs_posix_signals(const std::string& dir)
{
    if (!file_exists(dir + "/setup"))
        return false;
    std::string setup = read_file(dir + "/setup");
    return setup.find("SIGPIPE default\n") != std::string::npos ||
           setup.find("file-size-limit ") != std::string::npos;
}

// A file of another name would be passed over without a word.
const char* const fixture_files[] = {"stdin",      "stdout",            "stderr", "status",
                                     "ULTIMA.DAT", "ULTIMA.DAT.before", "setup"};

class WholeRun : public testing::TestWithParam<std::string> {};

TEST_P(WholeRun, MatchesExpectedBytes)
{
    std::string dir = RAIZ_FIXTURES "/" + GetParam();
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        EXPECT_NE(std::find(std::begin(fixture_files), std::end(fixture_files),
                            entry.path().filename().string()),
                  std::end(fixture_files))
            << entry.path();
    ASSERT_TRUE(file_exists(dir + "/stdin")) << dir;
    RunSetup setup;
    ASSERT_TRUE(read_setup(dir, setup.before_exec));
    if (program_on_windows && needs_posix_signals(dir))
        GTEST_SKIP() << "the run ends on a signal that Windows has not";
    std::optional<std::string> earlier;
    if (file_exists(dir + "/ULTIMA.DAT.before"))
        earlier = read_file(dir + "/ULTIMA.DAT.before");
    std::optional<std::string> file;
    if (file_exists(dir + "/ULTIMA.DAT"))
        file = read_file(dir + "/ULTIMA.DAT");
    expect_run(read_file(dir + "/stdin"), earlier, read_file(dir + "/stdout"),
               read_file(dir + "/stderr"), std::stoi(read_file(dir + "/status")), file, setup);
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, WholeRun, testing::ValuesIn(fixture_names()),
    [](const testing::TestParamInfo<std::string>& row) { return test_name_of(row.param); });

// The largest degree, 1, -1 and 32766 zeros, trimmed to z - 1. Built here
// rather than in the table, which lives for the whole test program: the
// megabytes of its texts would stay in the heap of every later test. Run
// again with a stack of 64 KiB, which the largest run must do with too.
TEST(WholeRunLarge, LargestDegree)
{
    std::vector<std::string> texts = texts_of({{"1", "-1"}, zeros(32766)});
    for (rlim_t stack : {rlim_t{0}, rlim_t{64 * 1024}}) {
        RunSetup setup;
        if (stack != 0)
            setup.before_exec = resource_limit(RLIMIT_STACK, stack);
        SCOPED_TRACE(stack == 0 ? "stack as given" : "stack of 64 KiB");
        expect_run("32767\n1\n-1\n" + repeat("0\n", 32766), std::nullopt,
                   echo_text(32767, listing_of(texts)) + status_line + "\r" + root_at_one,
                   degree_prompt() + coefficient_prompts(32767), 0, file_of(texts), setup);
    }
}

// Redirected output carries no escape sequence, whatever the terminal type.
TEST(WholeRunStreams, RedirectedOutputHasNoEscapeSequence)
{
    RunResult run = run_program(quadratic_input, std::nullopt);
    EXPECT_EQ(run.out.find('\033'), std::string::npos) << run.out;
    EXPECT_EQ(run.err.find('\033'), std::string::npos) << run.err;
}

TEST(WholeRunTimeForm, AcceptsOnlyTimeTexts)
{
    struct Row {
        const char* text;
        bool ok;
    } rows[] = {
        {"", true},           {"0,01 s", true},    {"2 min ", true},       {"1 h ", true},
        {"1 h 5,00 s", true}, {"23 h 59 min 59,99 s", true},           {"0,00 s", false},
        {"0,1 s", false},     {"24 h ", false},    {"60 min ", false},     {"1 h", false},
        {"-1,00 s", false},   {"1.00 s", false},   {"01 h ", false},       {"0 h ", false},
        {"0 min 5,00 s", false}, {"1 min 0,00 s", false}, {"1 min 05,00 s", false},
        {"59,99 s", true},    {"60,00 s", false},  {"1,5 s", false},      {"1,50 s ", false},
        {"1 h 1 h ", false},  {"2 min 1 h ", false}, {"100,00 s", false},
    };
    for (const Row& r : rows)
        EXPECT_EQ(is_time_text(r.text), r.ok) << '"' << r.text << '"';
}

} // namespace
