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
#include <poll.h>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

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
    RunResult run = run_program("2\n1\n-3\n2\n", std::nullopt);
    EXPECT_EQ(run.out.find('\033'), std::string::npos) << run.out;
    EXPECT_EQ(run.err.find('\033'), std::string::npos) << run.err;
}

// A new file takes the mode that creating it gives; an earlier file keeps its own.
TEST(WholeRunFile, ModeOfTheNewFile)
{
    struct Row {
        const char* name;
        mode_t umask;
        mode_t earlier; // 0: no earlier file
        mode_t want;
    } rows[] = {
        {"new, umask 022", 022, 0, 0644},
        {"new, umask 077", 077, 0, 0600},
        {"new, umask 0", 0, 0, 0666},
        {"new, umask 027", 027, 0, 0640},
        {"earlier 0640 kept under umask 0", 0, 0640, 0640},
        {"earlier 0604 kept under umask 077", 077, 0604, 0604},
        {"earlier 0666 kept under umask 022", 022, 0666, 0666},
    };
    for (const Row& r : rows) {
        RunSetup setup;
        setup.before_exec = [r] {
            umask(r.umask);
            if (r.earlier != 0)
                chmod("ULTIMA.DAT", r.earlier);
        };
        std::optional<std::string> earlier;
        if (r.earlier != 0)
            earlier = earlier_file;
        RunResult run = run_program(quadratic_input, earlier, setup);
        EXPECT_EQ(run.status, 0) << r.name;
        EXPECT_EQ(run.file, "1 -3 2 ") << r.name;
        EXPECT_EQ(run.mode, r.want) << r.name << ": " << std::oct << run.mode;
    }
}

// A symlink is written through: the link stays, its target takes the text.
TEST(WholeRunFile, SymlinkWrittenThrough)
{
    std::string dir = make_temp_dir("raiz-run");
    write_file(dir + "/target", earlier_file);
    ASSERT_EQ(symlink("target", (dir + "/ULTIMA.DAT").c_str()), 0);
    RunSetup setup;
    setup.dir = dir;
    expect_run(quadratic_input, std::nullopt, quadratic_out, quadratic_err, 0, std::nullopt, setup);
    struct stat st;
    ASSERT_EQ(lstat((dir + "/ULTIMA.DAT").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(read_file(dir + "/target"), "1 -3 2 ");
    remove_tree(dir);
}

// 1, -1 and negative zeros at the largest degree, trimmed to z - 1: 3 bytes
// a zero, 98 KB in all, more than a pipe holds.
const int fifo_degree = 32767;

// Formed where a test needs them, so that they do not stay in the heap of
// every test.
std::vector<std::string> fifo_texts()
{
    return texts_of({{"1", "-1"}, std::vector<std::string>(fifo_degree - 1, "-0")});
}

// A whole run with ULTIMA.DAT a FIFO. Its reader is opened before the run,
// so that the program finds one, and handed to `take` in a thread of its
// own once the first bytes wait; what it took is left in got.
RunResult run_with_fifo_reader(const std::function<std::string(int)>& take, std::string& got,
                               RunSetup setup = {})
{
    std::string dir = make_temp_dir("raiz-run");
    std::string fifo = dir + "/ULTIMA.DAT";
    if (mkfifo(fifo.c_str(), 0666) != 0)
        abort();
    // Not inherited by the program, which would then be a reader of its own.
    int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (reader < 0)
        abort();
    std::thread reading([reader, &take, &got] {
        pollfd pfd = {reader, POLLIN, 0};
        poll(&pfd, 1, 30000);
        fcntl(reader, F_SETFL, 0);
        got = take(reader);
        close(reader);
    });
    setup.dir = dir;
    std::string input = std::to_string(fifo_degree) + "\n1\n-1\n" + repeat("-0\n", fifo_degree - 1);
    RunResult run = run_program(input, std::nullopt, setup);
    reading.join();
    remove_tree(dir);
    return run;
}

// A FIFO's reader that falls more than a pipe's worth behind still gets
// every byte: the writer waits for it.
TEST(WholeRunFile, SlowFifoReaderGetsEverything)
{
    std::string got;
    RunResult run = run_with_fifo_reader(
        [](int reader) {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            return read_all(reader);
        },
        got);
    EXPECT_EQ(run.status, 0);
    std::string file = file_of(fifo_texts());
    EXPECT_EQ(got.size(), file.size());
    EXPECT_TRUE(got == file);
}

// A FIFO's reader that leaves after one byte makes the rest of the writes
// fail, as a full disk does: the run goes on to its report and its status.
TEST(WholeRunFile, FifoReaderGoneEarly)
{
    RunSetup setup;
    // SIGPIPE as a shell leaves it, not ignored as the runner has it.
    setup.before_exec = [] { signal(SIGPIPE, SIG_DFL); };
    std::string got;
    RunResult run = run_with_fifo_reader(
        [](int reader) {
            char first = 0;
            return read(reader, &first, 1) == 1 ? std::string(1, first) : std::string();
        },
        got, setup);
    bool bad_time = false;
    EXPECT_EQ(mask_time(run.out, bad_time),
              echo_text(fifo_degree, listing_of(fifo_texts())) + status_line + "\r" + root_at_one);
    EXPECT_FALSE(bad_time);
    EXPECT_EQ(run.err, degree_prompt() + coefficient_prompts(fifo_degree));
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(got, "1");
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
