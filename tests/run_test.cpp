// Whole runs of the program through pipes: the full standard input of each
// case, and the exact standard output (time text masked), standard error,
// exit status and coefficient file left behind.

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <grp.h>
#include <optional>
#include <poll.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "support/files.hpp"
#include "support/test_name.hpp"
#include "support/whole_run.hpp"

namespace {

// The reference runs, each folder under the fixtures a whole run.
std::vector<std::string> fixture_names()
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(RAIZ_FIXTURES))
        if (entry.is_directory())
            names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class ReferenceRun : public testing::TestWithParam<std::string> {};

TEST_P(ReferenceRun, MatchesByteForByte)
{
    std::string dir = RAIZ_FIXTURES "/" + GetParam();
    ASSERT_TRUE(file_exists(dir + "/stdin")) << dir;
    std::optional<std::string> file;
    if (file_exists(dir + "/ULTIMA.DAT"))
        file = read_file(dir + "/ULTIMA.DAT");
    expect_run(read_file(dir + "/stdin"), std::nullopt, read_file(dir + "/stdout"),
               read_file(dir + "/stderr"), std::stoi(read_file(dir + "/status")), file);
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, ReferenceRun, testing::ValuesIn(fixture_names()),
    [](const testing::TestParamInfo<std::string>& row) { return test_name_of(row.param); });

struct RunCase {
    const char* name;
    std::string input;
    std::optional<std::string> earlier = std::nullopt; // ULTIMA.DAT before the run
    std::string out;                    // time text left empty
    std::string err;
    int status;
    std::optional<std::string> file; // ULTIMA.DAT after the run
    std::function<void()> before_exec = nullptr; // what the child changes before the program starts
};

const std::string division = "\n\n\aERRO: Divisâo por zero.\n";
const std::string output_lost = "\n\n\aERRO: Nâo foi possível escrever a saída.\n";
const std::string earlier_file = "1 2 3 um arquivo anterior, mais longo que o novo ";

// Each of these runs in the child, in the run's directory, just before the
// program starts.
std::function<void()> file_size_limit(rlim_t bytes)
{
    return [bytes] {
        rlimit lim = {bytes, bytes};
        setrlimit(RLIMIT_FSIZE, &lim);
    };
}

void fifo_in_place()
{
    mkfifo("ULTIMA.DAT", 0666);
}

void output_to_full_device()
{
    dup2(open("/dev/full", O_WRONLY), 1);
}

// A pipe whose reader is gone. The runner ignores SIGPIPE, and the program
// inherits that unless the row puts back the default.
std::function<void()> output_to_pipe_without_reader(bool sigpipe_default)
{
    return [sigpipe_default] {
        int p[2];
        if (pipe(p) != 0)
            _exit(125);
        close(p[0]);
        dup2(p[1], 1);
        if (sigpipe_default)
            signal(SIGPIPE, SIG_DFL);
    };
}

std::string long_line(const std::string& head, size_t blanks, const std::string& tail)
{
    return head + std::string(blanks, ' ') + tail;
}

std::vector<RunCase> run_cases()
{
    std::vector<std::string> overflow_texts = texts_of({{"1"}, zeros(1023), {"1"}});
    // 8193 bytes: more than the file stream holds, so the write that fails
    // is its own and not the one at the close.
    std::vector<std::string> long_file_texts = texts_of({{"1", "-1"}, zeros(4094)});
    return {
        {.name = "zero_low_order_coefficients_trimmed",
         .input = "3\n1\n-1\n0\n0\n",
         .out = echo_text(3, "  1  -1  0  0") + status_line + "\r" + root_at_one,
         .err = degree_prompt() + coefficient_prompts(3),
         .status = 0,
         .file = "1 -1 0 0 "},
        {.name = "negative_zero_counts_as_zero",
         .input = "2\n1\n-1\n-0\n",
         .out = echo_text(2, "  1  -1  -0") + status_line + "\r" + root_at_one,
         .err = degree_prompt() + coefficient_prompts(2),
         .status = 0,
         .file = "1 -1 -0 "},
        {.name = "degree_zero_zero_constant",
         .input = "0\n0\n",
         .out = echo_text(0, "  0") + status_line + "\r" + root_at_start("0.00E+00"),
         .err = degree_prompt() + coefficient_prompts(0),
         .status = 0,
         .file = "0 "},
        {.name = "all_zero_keeps_leading_coefficient",
         .input = "2\n0\n0\n0\n",
         .out = echo_text(2, "  0  0  0") + status_line + "\r" + root_at_start("0.00E+00"),
         .err = degree_prompt() + coefficient_prompts(2),
         .status = 0,
         .file = "0 0 0 "},
        {.name = "zero_leading_coefficients_removed",
         .input = "100\n" + repeat("\n", 99) + "1\n-1\n",
         .out = echo_text(100, listing_of(texts_of({zeros(99), {"1", "-1"}}))) + status_line +
                "\r" + root_at_one,
         .err = degree_prompt() + coefficient_prompts(100),
         .status = 0,
         .file = file_of(texts_of({zeros(99), {"1", "-1"}}))},
        {.name = "zero_leading_and_low_order_coefficients_removed",
         .input = "3\n0\n1\n-1\n0\n",
         .out = echo_text(3, "  0  1  -1  0") + status_line + "\r" + root_at_one,
         .err = degree_prompt() + coefficient_prompts(3),
         .status = 0,
         .file = "0 1 -1 0 "},
        {.name = "tiny_leading_coefficient_alone",
         .input = "3\n0.000000000001\n0\n0\n0\n",
         .out = echo_text(3, "  0.0000  0  0  0") + status_line + "\r" + root_at_start("1.00E-12"),
         .err = degree_prompt() + coefficient_prompts(3),
         .status = 0,
         .file = "0.0000 0 0 0 "},
        {.name = "degree_with_plus_sign",
         .input = "+3\n1\n-1\n0\n0\n",
         .out = echo_text(3, "  1  -1  0  0") + status_line + "\r" + root_at_one,
         .err = degree_prompt() + coefficient_prompts(3),
         .status = 0,
         .file = "1 -1 0 0 "},
        {.name = "text_after_degree_is_dropped",
         .input = "2 1+i\n1\n-3\n2\n",
         .out = echo_text(2, "  1  -3  2") + status_line + "\r" + root_at_one,
         .err = degree_prompt() + coefficient_prompts(2),
         .status = 0,
         .file = "1 -3 2 "},
        {.name = "blank_lines_before_degree",
         .input = "\n\n   \n\t2\n1\n-3\n2\n",
         .out = echo_text(2, "  1  -3  2") + status_line + "\r" + root_at_one,
         .err = degree_prompt() + coefficient_prompts(2),
         .status = 0,
         .file = "1 -3 2 "},
        {.name = "line_ends_with_carriage_returns",
         .input = "2\r\n1\r\n-3\r\n2\r\n",
         .out = echo_text(2, "  1  -3  2") + status_line + "\r" + root_at_one,
         .err = degree_prompt() + coefficient_prompts(2),
         .status = 0,
         .file = "1 -3 2 "},
        {.name = "empty_coefficient_line_is_zero",
         .input = "2\n1\n-1\n\n",
         .out = echo_text(2, "  1  -1  0") + status_line + "\r" + root_at_one,
         .err = degree_prompt() + coefficient_prompts(2),
         .status = 0,
         .file = "1 -1 0 "},
        {.name = "blank_coefficient_line_is_zero",
         .input = "2\n1\n-1\n    \n",
         .out = echo_text(2, "  1  -1  0") + status_line + "\r" + root_at_one,
         .err = degree_prompt() + coefficient_prompts(2),
         .status = 0,
         .file = "1 -1 0 "},
        {.name = "last_line_without_line_end",
         .input = "1\n1\n-1",
         .out = echo_text(1, "  1  -1") + status_line + "\r" + root_at_one,
         .err = degree_prompt() + coefficient_prompts(1),
         .status = 0,
         .file = "1 -1 "},
        {.name = "long_line_keeps_first_100_characters",
         .input = "1\n" + long_line("1", 99, "+5" + std::string(4000, '9')) + "\n" + long_line("-", 98, "1") + "\n",
         .out = echo_text(1, "  1  -1") + status_line + "\r" + root_at_one,
         .err = degree_prompt() + coefficient_prompts(1),
         .status = 0,
         .file = "1 -1 "},
        {.name = "line_of_101_characters_loses_the_last",
         .input = "1\n1\n" + long_line("", 100, "7") + "\n",
         .out = echo_text(1, "  1  0") + status_line,
         .err = degree_prompt() + coefficient_prompts(1) + division,
         .status = 1,
         .file = "1 0 "},
        {.name = "earlier_file_replaced",
         .input = "2\n1\n-3\n2\n",
         .earlier = earlier_file,
         .out = echo_text(2, "  1  -3  2") + status_line + "\r" + root_at_one,
         .err = degree_prompt() + coefficient_prompts(2),
         .status = 0,
         .file = "1 -3 2 "},

        {.name = "constant_times_power_divides_by_zero",
         .input = "2\n5\n0\n0\n",
         .earlier = earlier_file,
         .out = echo_text(2, "  5  0  0") + status_line,
         .err = degree_prompt() + coefficient_prompts(2) + division,
         .status = 1,
         .file = "5 0 0 "},
        {.name = "constant_between_tolerances_divides_by_zero",
         .input = "0\n0.00000001\n",
         .out = echo_text(0, "  0.0000") + status_line,
         .err = degree_prompt() + coefficient_prompts(0) + division,
         .status = 1,
         .file = "0.0000 "},
        {.name = "leading_zero_coefficient_divides_by_zero",
         .input = "1\n0\n1\n",
         .out = echo_text(1, "  0  1") + status_line,
         .err = degree_prompt() + coefficient_prompts(1) + division,
         .status = 1,
         .file = "0 1 "},
        {.name = "overflow_in_search_keeps_written_output",
         .input = "1024\n1\n" + repeat("0\n", 1023) + "1\n",
         .out = echo_text(1024, listing_of(overflow_texts)) + status_line,
         .err = degree_prompt() + coefficient_prompts(1024) + "Floating point error: Overflow.\n",
         .status = 1,
         .file = file_of(overflow_texts)},
        {.name = "zero_over_zero_coefficient",
         .input = "1\n0/0\n1\n",
         .earlier = earlier_file,
         .out = "",
         .err = degree_prompt() + "\nCoeficiente do termo de grau 1 : Floating point error: Domain.\n",
         .status = 1,
         .file = earlier_file},

        {.name = "degree_minus_one",
         .input = "-1\n",
         .out = "",
         .err = degree_prompt() + no_memory,
         .status = 1,
         .file = std::nullopt},
        {.name = "most_negative_degree",
         .input = "-32768\n1\n",
         .earlier = earlier_file,
         .out = "",
         .err = degree_prompt() + no_memory,
         .status = 1,
         .file = earlier_file},
        {.name = "no_input_at_all",
         .input = "",
         .out = "",
         .err = degree_prompt() + input_ended,
         .status = 1,
         .file = std::nullopt},
        {.name = "only_blank_lines",
         .input = "\n \n\t\n",
         .earlier = earlier_file,
         .out = "",
         .err = degree_prompt() + input_ended,
         .status = 1,
         .file = earlier_file},
        {.name = "closed_input",
         .input = "",
         .out = "",
         .err = degree_prompt() + input_ended,
         .status = 1,
         .file = std::nullopt,
         .before_exec = [] { close(0); }},
        {.name = "directory_as_input",
         .input = "",
         .out = "",
         .err = degree_prompt() + input_ended,
         .status = 1,
         .file = std::nullopt,
         .before_exec = [] { dup2(open(".", O_RDONLY), 0); }},
        {.name = "lone_sign",
         .input = "-",
         .out = "",
         .err = degree_prompt() + invalid_degree,
         .status = 1,
         .file = std::nullopt},
        {.name = "degree_not_a_number",
         .input = "abc\n1\n",
         .earlier = earlier_file,
         .out = "",
         .err = degree_prompt() + invalid_degree,
         .status = 1,
         .file = earlier_file},
        {.name = "sign_without_digits",
         .input = "-x\n1\n",
         .out = "",
         .err = degree_prompt() + invalid_degree,
         .status = 1,
         .file = std::nullopt},
        {.name = "sign_then_blank",
         .input = "+ 3\n1\n",
         .out = "",
         .err = degree_prompt() + invalid_degree,
         .status = 1,
         .file = std::nullopt},
        {.name = "degree_40000",
         .input = "40000\n",
         .earlier = earlier_file,
         .out = "",
         .err = degree_prompt() + invalid_degree,
         .status = 1,
         .file = earlier_file},
        {.name = "degree_32768",
         .input = "32768\n",
         .out = "",
         .err = degree_prompt() + invalid_degree,
         .status = 1,
         .file = std::nullopt},
        {.name = "degree_minus_32769",
         .input = "-32769\n",
         .out = "",
         .err = degree_prompt() + invalid_degree,
         .status = 1,
         .file = std::nullopt},
        {.name = "degree_minus_327680",
         .input = "-327680\n1\n",
         .earlier = earlier_file,
         .out = "",
         .err = degree_prompt() + invalid_degree,
         .status = 1,
         .file = earlier_file},
        {.name = "degree_of_thirty_digits",
         .input = "123456789012345678901234567890\n1\n",
         .out = "",
         .err = degree_prompt() + invalid_degree,
         .status = 1,
         .file = std::nullopt},

        {.name = "input_ends_in_degree_line",
         .input = "2",
         .earlier = earlier_file,
         .out = "",
         .err = degree_prompt() + "\nCoeficiente do termo de grau 2 : " + input_ended,
         .status = 1,
         .file = earlier_file},
        {.name = "input_ends_after_degree_line",
         .input = "2\n",
         .earlier = earlier_file,
         .out = "",
         .err = degree_prompt() + "\nCoeficiente do termo de grau 2 : " + input_ended,
         .status = 1,
         .file = earlier_file},
        {.name = "input_ends_before_last_coefficient",
         .input = "2\n1\n-3\n",
         .earlier = earlier_file,
         .out = "",
         .err = degree_prompt() + coefficient_prompts(2) + input_ended,
         .status = 1,
         .file = earlier_file},
        {.name = "input_ends_without_earlier_file",
         .input = "1 \n1\n",
         .out = "",
         .err = degree_prompt() + coefficient_prompts(1) + input_ended,
         .status = 1,
         .file = std::nullopt},

        {.name = "fifo_without_reader_is_passed_over",
         .input = "2\n1\n-3\n2\n",
         .out = echo_text(2, "  1  -3  2") + status_line + "\r" + root_at_one,
         .err = degree_prompt() + coefficient_prompts(2),
         .status = 0,
         .file = std::nullopt,
         .before_exec = fifo_in_place},
        {.name = "size_limit_keeps_earlier_file",
         .input = "2\n1\n-3\n2\n",
         .earlier = earlier_file,
         .out = echo_text(2, "  1  -3  2") + status_line + "\r" + root_at_one,
         .err = degree_prompt() + coefficient_prompts(2),
         .status = 0,
         .file = earlier_file,
         .before_exec = file_size_limit(3)},
        {.name = "size_limit_leaves_no_file",
         .input = "2\n1\n-3\n2\n",
         .out = echo_text(2, "  1  -3  2") + status_line + "\r" + root_at_one,
         .err = degree_prompt() + coefficient_prompts(2),
         .status = 0,
         .file = std::nullopt,
         .before_exec = file_size_limit(3)},

        {.name = "size_limit_within_a_long_file_keeps_earlier_file",
         .input = "4095\n1\n-1\n" + repeat("0\n", 4094),
         .earlier = earlier_file,
         .out = echo_text(4095, listing_of(long_file_texts)) + status_line + "\r" + root_at_one,
         .err = degree_prompt() + coefficient_prompts(4095),
         .status = 0,
         .file = earlier_file,
         .before_exec = file_size_limit(100)},

        {.name = "output_on_full_device",
         .input = "2\n1\n-3\n2\n",
         .out = "",
         .err = degree_prompt() + coefficient_prompts(2) + output_lost,
         .status = 1,
         .file = "1 -3 2 ",
         .before_exec = output_to_full_device},
        {.name = "output_closed",
         .input = "2\n1\n-3\n2\n",
         .out = "",
         .err = degree_prompt() + coefficient_prompts(2) + output_lost,
         .status = 1,
         .file = "1 -3 2 ",
         .before_exec = [] { close(1); }},
        {.name = "output_reader_gone",
         .input = "2\n1\n-3\n2\n",
         .out = "",
         .err = degree_prompt() + coefficient_prompts(2),
         .status = 128 + SIGPIPE,
         .file = "1 -3 2 ",
         .before_exec = output_to_pipe_without_reader(true)},
        {.name = "output_reader_gone_pipe_signal_ignored",
         .input = "2\n1\n-3\n2\n",
         .out = "",
         .err = degree_prompt() + coefficient_prompts(2) + output_lost,
         .status = 1,
         .file = "1 -3 2 ",
         .before_exec = output_to_pipe_without_reader(false)},
        {.name = "no_root_with_output_closed",
         .input = "2\n" + repeat("100000000000000000000\n", 3),
         .out = "",
         .err = degree_prompt() + coefficient_prompts(2),
         .status = 1,
         .file = repeat("100000000000000000000 ", 3),
         .before_exec = [] { close(1); }},
        {.name = "division_stop_with_output_on_full_device",
         .input = "0\n5\n",
         .out = "",
         .err = degree_prompt() + coefficient_prompts(0) + division,
         .status = 1,
         .file = "5 ",
         .before_exec = output_to_full_device},
    };
}

// gtest names the failing row by this instead of its bytes.
void PrintTo(const RunCase& c, std::ostream* os)
{
    *os << c.name;
}

class WholeRun : public testing::TestWithParam<RunCase> {};

TEST_P(WholeRun, MatchesExpectedBytes)
{
    const RunCase& c = GetParam();
    RunSetup setup;
    setup.before_exec = c.before_exec;
    // Every row is small: one that takes this long hangs.
    setup.deadline_s = 10;
    expect_run(c.input, c.earlier, c.out, c.err, c.status, c.file, setup);
}

INSTANTIATE_TEST_SUITE_P(Cases, WholeRun, testing::ValuesIn(run_cases()),
                         [](const testing::TestParamInfo<RunCase>& row) { return row.param.name; });

// The largest degree, 1, -1 and 32766 zeros, trimmed to z - 1. Built here
// rather than in the table, which lives for the whole test program: the
// megabytes of its texts would stay in the heap of every later test.
TEST(WholeRunLarge, LargestDegree)
{
    std::vector<std::string> texts = texts_of({{"1", "-1"}, zeros(32766)});
    expect_run("32767\n1\n-1\n" + repeat("0\n", 32766), std::nullopt,
               echo_text(32767, listing_of(texts)) + status_line + "\r" + root_at_one,
               degree_prompt() + coefficient_prompts(32767), 0, file_of(texts));
}

// Redirected output carries no escape sequence, whatever the terminal type.
TEST(WholeRunStreams, RedirectedOutputHasNoEscapeSequence)
{
    RunResult run = run_program("2\n1\n-3\n2\n", std::nullopt);
    EXPECT_EQ(run.out.find('\033'), std::string::npos) << run.out;
    EXPECT_EQ(run.err.find('\033'), std::string::npos) << run.err;
}

const std::string quadratic_input = "2\n1\n-3\n2\n";
const std::string quadratic_out = echo_text(2, "  1  -3  2") + status_line + "\r" + root_at_one;
const std::string quadratic_err = degree_prompt() + coefficient_prompts(2);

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

// A file the user may not write is one that cannot be created: it stays as
// it was, though the directory would let it be replaced.
TEST(WholeRunFile, ReadOnlyFileOfAnotherUserStays)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to run the program as another user";
    passwd* nobody = getpwnam("nobody");
    ASSERT_NE(nobody, nullptr);
    uid_t uid = nobody->pw_uid;
    gid_t gid = nobody->pw_gid;
    // The build may sit where only its owner can reach (a private checkout):
    // the other user runs a copy from a directory open to it.
    std::string bin_dir = make_temp_dir("raiz-bin");
    std::string program = bin_dir + "/raiz";
    ASSERT_EQ(chmod(bin_dir.c_str(), 0755), 0);
    ASSERT_TRUE(std::filesystem::copy_file(RAIZ_BINARY, program));
    RunSetup setup;
    setup.binary = program.c_str();
    setup.before_exec = [uid, gid] {
        chmod("ULTIMA.DAT", 0444);
        chmod(".", 0777);
        if (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0)
            _exit(125);
    };
    expect_run(quadratic_input, earlier_file, quadratic_out, quadratic_err, 0, earlier_file, setup);
    remove_tree(bin_dir);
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
