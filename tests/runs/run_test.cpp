// Whole runs of the program through pipes: the full standard input of each
// case, and the exact standard output (time text masked), standard error,
// exit status and coefficient file left behind.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <sys/resource.h>
#include <vector>

#include "support/build.hpp"
#include "support/fixture.hpp"
#include "support/test_name.hpp"
#include "support/whole_run.hpp"

namespace {

class WholeRun : public testing::TestWithParam<std::string> {};

TEST_P(WholeRun, MatchesExpectedBytes)
{
    Fixture f;
    std::string error;
    ASSERT_TRUE(read_fixture(GetParam(), f, error)) << error;
    if (program_on_windows && f.posix_signals)
        GTEST_SKIP() << "the run ends on a signal that Windows has not";
    expect_run(f.input, f.earlier, f.out, f.err, f.status, f.file, f.setup);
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
