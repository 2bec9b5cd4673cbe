// Whole runs at the program's limits: the largest degree through a pipe,
// lines of 100 characters, a small stack, coefficient storage that cannot be
// had, and a check under LeakSanitizer that a run which finds a root leaves
// no storage.

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <set>
#include <string>
#include <sys/personality.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <vector>

#include "support/build.hpp"
#include "support/child.hpp"
#include "support/files.hpp"
#include "support/fixture.hpp"
#include "support/program.hpp"
#include "support/whole_run.hpp"

namespace {

constexpr int largest = 32767;

// The coefficient lines and the texts that the writer makes of them (at
// precision 4), highest power first.
struct Coefficients {
    std::string lines;
    std::vector<std::string> texts;
};

Coefficients coefficients(const std::vector<std::pair<std::string, std::string>>& rows)
{
    Coefficients c;
    for (const auto& [line, text] : rows) {
        c.lines += line + "\n";
        c.texts.push_back(text);
    }
    return c;
}

// n zeros on top of the given rows.
Coefficients zeros_on_top(int n, const std::vector<std::pair<std::string, std::string>>& rows)
{
    std::vector<std::pair<std::string, std::string>> all(static_cast<size_t>(n), {"0", "0"});
    all.insert(all.end(), rows.begin(), rows.end());
    return coefficients(all);
}

Coefficients ones(int n)
{
    return coefficients(std::vector<std::pair<std::string, std::string>>(static_cast<size_t>(n),
                                                                         {"1", "1"}));
}

struct LimitCase {
    const char* name;
    int degree;
    Coefficients coef;
    std::string after_echo; // standard output after the listing, time text left empty
    std::string after_prompts = "";
    int status = 0;
};

// (z - (1+i))(z^(n-1) + ... + z + 1): 1, then -i for every middle
// coefficient, then -1-i. Every Horner step at the start 1+i gives back a
// coefficient of the second factor exactly, so p(1+i) = 0 and the first test
// of the first pass succeeds in both Laguerre calls over all n+1
// coefficients; q's steps at 1/z = (1-i)/2 stay Gaussian integers and end
// at 0 too.
Coefficients root_at_start_dense(int n)
{
    std::vector<std::pair<std::string, std::string>> rows(static_cast<size_t>(n + 1), {"-i", "-i"});
    rows.front() = {"1", "1"};
    rows.back() = {"-1-i", "-1-i"};
    return coefficients(rows);
}

// At degree 32767 every coefficient takes part in the search; z - 1 under
// 32766 zero leading coefficients is searched as z - 1. The dense polynomial
// of 32768 ones has p(1+i) = ((1+i)^32768 - 1)/i = -i(2^16384 - 1): its
// imaginary part passes the largest extended value, and the first
// evaluation of the search stops with the overflow.
std::vector<LimitCase> largest_degree_cases()
{
    return {
        {.name = "root_at_the_start",
         .degree = largest,
         .coef = root_at_start_dense(largest),
         .after_echo = status_line + "\r" + root_at_start("0.00E+00")},
        {.name = "zero_leading_coefficients_removed",
         .degree = largest,
         .coef = zeros_on_top(largest - 1, {{"1", "1"}, {"-1", "-1"}}),
         .after_echo = status_line + "\r" + root_at_one},
        {.name = "dense_overflows_at_the_start",
         .degree = largest,
         .coef = ones(largest + 1),
         .after_echo = status_line,
         .after_prompts = fp_overflow,
         .status = 1},
    };
}

// Lines of exactly 100 characters, values near 10^100. From 10^36 up each
// part is written with "%.*LE" at precision 4, and the imaginary part from
// its double rounding; the signs follow the writer's rules.
const std::vector<std::pair<std::string, std::string>> hundred_character_lines = {
    {"1" + std::string(99, '0'), "1.0000E+99"},
    {"-" + std::string(99, '9'), "-1.0000E+99"},
    {"-" + std::string(98, '1') + "i", "-1.1111E+97i"},
    {std::string(49, '5') + "+" + std::string(49, '5') + "i", "5.5556E+48+5.5556E+48i"},
    {std::string(99, '3') + "i", "3.3333E+98i"},
};

// Degree 400: 10^100 - 1 on top and the lines above, in turn, below it.
// At 1+i the top term has the modulus 2^200 * 1e100, and all the others
// together at most 2^200 * 1e99 * (2^-1/2 + 2^-1 + ...) < 2^200 * 2.42e99,
// so |p(1+i)| > 1.2e160: past the double range of its square (the modulus
// is formed from it), which stops the search with the overflow.
Coefficients hundred_character_polynomial()
{
    std::vector<std::pair<std::string, std::string>> rows = {
        {std::string(100, '9'), "1.0000E+100"}};
    for (int k = 0; k < 400; k++)
        rows.push_back(hundred_character_lines[k % hundred_character_lines.size()]);
    return coefficients(rows);
}

void expect_limit_case(const LimitCase& c)
{
    expect_run(std::to_string(c.degree) + "\n" + c.coef.lines, std::nullopt,
               echo_text(c.degree, listing_of(c.coef.texts)) + c.after_echo,
               degree_prompt() + coefficient_prompts(c.degree) + c.after_prompts, c.status,
               file_of(c.coef.texts));
}

TEST(LargestDegree, RunsToItsProperEnd)
{
    for (const LimitCase& c : largest_degree_cases()) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(c.coef.texts.size(), 32768u);
        expect_limit_case(c);
    }
}

TEST(HundredCharacterLines, ReadListedAndSaved)
{
    Coefficients coef = hundred_character_polynomial();
    for (const auto& [line, text] : hundred_character_lines) {
        ASSERT_EQ(line.size(), 100u) << line;
        ASSERT_LE(text.size(), 99u) << text;
    }
    expect_limit_case({.name = "hundred_character_lines",
                       .degree = 400,
                       .coef = coef,
                       .after_echo = status_line,
                       .after_prompts = fp_overflow,
                       .status = 1});
}

// A whole run on a small stack: what it is given and what it must give.
struct StackRow {
    std::string name;
    rlim_t stack;
    bool fixed_layout; // the stack's start not moved at random
    bool fifo;         // ULTIMA.DAT a FIFO without a reader: the listing forms its own texts
    Fixture run;
};

// The largest degree, 1, -1 and zeros, trimmed to z - 1.
StackRow largest_on_stack(const std::string& name, rlim_t stack, bool fixed_layout, bool fifo)
{
    std::vector<std::string> texts = texts_of({{"1", "-1"}, zeros(largest - 1)});
    std::optional<std::string> file;
    if (!fifo)
        file = file_of(texts);
    Fixture run;
    run.input = std::to_string(largest) + "\n1\n-1\n" + repeat("0\n", largest - 1);
    run.out = echo_text(largest, listing_of(texts)) + status_line + "\r" + root_at_one;
    run.err = degree_prompt() + coefficient_prompts(largest);
    run.status = 0;
    run.file = file;
    return {name, stack, fixed_layout, fifo, run};
}

// Why the stack's start cannot be fixed for a run here, or empty.
std::string why_no_fixed_layout()
{
    ChildResult probe = run_in_child([] { _exit(personality(ADDR_NO_RANDOMIZE) == -1 ? 1 : 0); });
    return probe.status == 0 ? "" : "this system does not let a process turn off the "
                                    "randomization of its layout (a container's filter)";
}

// Read by the C library, whose reading of a decimal of more than 19
// significant digits takes some 10 KiB of stack of its own.
const std::set<std::string> library_read = {"needs-muller", "no-root", "no-root-with-output-closed"};

// The stack a reference run is given with its layout fixed: 16 KiB, more
// where the C library reads a long decimal, and 32 KiB for the modes that
// the program's arguments choose (--todas, --lote), whose reading of exact
// ratios and table keep blocks of up to 10 KiB on the stack.
rlim_t fixed_stack_for(const std::string& name, const Fixture& f)
{
    if (!f.setup.arguments.empty())
        return 32 * 1024;
    return library_read.count(name) ? 20 * 1024 : 16 * 1024;
}

void expect_run_on_stack(const StackRow& r)
{
    SCOPED_TRACE(r.name + ", " + std::to_string(r.stack / 1024) + " KiB" +
                 (r.fixed_layout ? "" : ", as started"));
    RunSetup setup = r.run.setup;
    setup.before_exec = [&r] {
        if (r.run.setup.before_exec)
            r.run.setup.before_exec();
        if (r.fixed_layout && personality(ADDR_NO_RANDOMIZE) == -1)
            _exit(125);
        if (r.fifo && mkfifo("ULTIMA.DAT", 0666) != 0)
            _exit(125);
        rlimit lim = {r.stack, r.stack};
        if (setrlimit(RLIMIT_STACK, &lim) != 0)
            _exit(125);
    };
    const Fixture& f = r.run;
    expect_run(f.input, f.earlier, f.out, f.err, f.status, f.file, setup);
}

// No buffer of the run's own sits on the stack: every path, the report, the
// stops and the listing formed from the file's texts or its own, runs on 16
// KiB, about what the system's loader and C library take before the program
// does anything. The system starts the stack at a random offset of up to 8
// KiB below its top, which the limit counts, so those runs are started
// without it; every reference run also runs on 32 KiB as started, and the
// listing's own path on 64 KiB.
TEST(SmallStack, EveryPathRunsOnSixteenKiB)
{
    if (address_sanitized)
        GTEST_SKIP() << "the address sanitizer's runtime needs more stack than that to start";
    if (program_emulated)
        GTEST_SKIP() << "under the emulator the limit binds the emulator's own stack";
    std::string why = why_no_fixed_layout();
    if (!why.empty())
        GTEST_SKIP() << why;
    const rlim_t kib = 1024;
    for (const std::string& name : fixture_names()) {
        StackRow row = {name, 0, true, false, {}};
        std::string error;
        ASSERT_TRUE(read_fixture(name, row.run, error)) << error;
        row.stack = fixed_stack_for(name, row.run);
        expect_run_on_stack(row);
        row.stack = 32 * kib;
        row.fixed_layout = false;
        expect_run_on_stack(row);
    }
    expect_run_on_stack(largest_on_stack("largest degree", 16 * kib, true, false));
    expect_run_on_stack(largest_on_stack("largest degree, ULTIMA.DAT a FIFO", 16 * kib, true, true));
    expect_run_on_stack(largest_on_stack("largest degree, ULTIMA.DAT a FIFO", 64 * kib, false, true));
}

// A resource limit that a run is started under: its soft limit, and its hard
// one too unless only the soft one is lowered.
struct Limit {
    int resource;
    bool soft_only;
};

constexpr Limit address_space_limit = {RLIMIT_AS, false};

// Runs the program under the limit, set to the given bytes. A limit that
// cannot be set ends the child before the program starts.
RunSetup run_under(Limit limit, rlim_t bytes)
{
    return {RAIZ_BINARY, [limit, bytes] {
                rlimit lim;
                if (getrlimit(limit.resource, &lim) != 0)
                    _exit(125);
                lim.rlim_cur = bytes;
                if (!limit.soft_only)
                    lim.rlim_max = bytes;
                if (setrlimit(limit.resource, &lim) != 0)
                    _exit(125);
            }};
}

// The smallest limit, to 64 KiB, under which the program starts and reads
// its degree: with no input it stops as the input ended.
rlim_t smallest_start(Limit limit)
{
    const rlim_t step = 64 * 1024;
    rlim_t fails = 0, works = 256 * 1024 * 1024;
    auto starts = [limit](rlim_t bytes) {
        RunResult r = run_program("", std::nullopt, run_under(limit, bytes));
        return r.status == 1 && r.err == degree_prompt() + input_ended;
    };
    if (!starts(works))
        return 0;
    while (works - fails > step) {
        rlim_t mid = (fails + works) / 2 / step * step;
        (starts(mid) ? works : fails) = mid;
    }
    return works;
}

TEST(MemoryStop, CoefficientStorageThatCannotBeHad)
{
    if (address_sanitized)
        GTEST_SKIP() << "the address sanitizer reserves terabytes of address space at the start, "
                        "so no limit can leave the program room to start but not 1 MiB";
    if (program_emulated)
        GTEST_SKIP() << "under the emulator a limit of the address space binds the emulator's "
                        "own reservations, not the program's storage";
    rlim_t start = smallest_start(address_space_limit);
    ASSERT_GT(start, 0u) << "the program does not start even with 256 MiB";
    // Half a mebibyte more than a start needs: room for a small polynomial,
    // none for the 1 MiB of 32768 coefficients.
    RunSetup limited = run_under(address_space_limit, start + 512 * 1024);
    expect_run("1\n1\n-1\n", std::nullopt, echo_text(1, "  1  -1") + status_line + "\r" + root_at_one,
               degree_prompt() + coefficient_prompts(1), 0, "1 -1 ", limited);
    expect_run(std::to_string(largest) + "\n" + repeat("1\n", largest + 1), std::nullopt, "",
               degree_prompt() + no_memory, 1, std::nullopt, limited);
    // Room for 8001 coefficients (250 KiB), but neither for their texts held
    // for the listing (some 800 KiB) nor for the search's copies: the listing
    // forms its texts as it writes them, and the search stops.
    Coefficients c = root_at_start_dense(8000);
    expect_run("8000\n" + c.lines, std::nullopt, echo_text(8000, listing_of(c.texts)) + status_line,
               degree_prompt() + coefficient_prompts(8000) + no_memory, 1, file_of(c.texts), limited);
}

// Any limit that binds the heap keeps the storage off huge pages, whose
// rounding would take up to 4 MiB more than the 4 MiB of arrays that the
// largest degree's search holds at once: a data-segment limit, and a soft
// address-space limit under an unlimited hard one. The run needs some
// 4.1 MiB more than a start, and 5.1 MiB or more on huge pages: 4.5 MiB is
// room for it, 3 MiB is not, and the search stops.
TEST(MemoryStop, LargestDegreeUnderALimitOfTheHeap)
{
    if (address_sanitized)
        GTEST_SKIP() << "the address sanitizer maps terabytes at the start, which either limit binds";
    if (program_emulated)
        GTEST_SKIP() << "under the emulator these limits bind the emulator's own storage too";
    const struct Row {
        const char* name;
        Limit limit;
    } rows[] = {
        {"data segment", {RLIMIT_DATA, false}},
        {"soft address space", {RLIMIT_AS, true}},
    };
    Coefficients c = root_at_start_dense(largest);
    const std::string input = std::to_string(largest) + "\n" + c.lines;
    const std::string echo = echo_text(largest, listing_of(c.texts)) + status_line;
    const std::string prompts = degree_prompt() + coefficient_prompts(largest);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        rlim_t start = smallest_start(r.limit);
        ASSERT_GT(start, 0u) << "the program does not start even with 256 MiB";
        expect_run(input, std::nullopt, echo + "\r" + root_at_start("0.00E+00"), prompts, 0,
                   file_of(c.texts), run_under(r.limit, start + 4608 * 1024));
        expect_run(input, std::nullopt, echo, prompts + no_memory, 1, file_of(c.texts),
                   run_under(r.limit, start + 3072 * 1024));
    }
}

// The program under LeakSanitizer: a build of its own in the plain suite,
// the program itself in the sanitized one (AddressSanitizer includes it).
// Leak detection is asked for whatever the environment says.
RunSetup leak_checked()
{
    return {RAIZ_LEAK_BINARY, [] {
                for (const char* var : {"ASAN_OPTIONS", "LSAN_OPTIONS"}) {
                    const char* old = getenv(var);
                    std::string options = old ? std::string(old) + ":" : "";
                    setenv(var, (options + "detect_leaks=1").c_str(), 1);
                }
            }};
}

constexpr const char* leak_check_emulated = "LeakSanitizer does not run under the emulator";

// Without the sanitizer in the build, the runs below would pass unchecked.
TEST(NoStorageLeft, LeakCheckerIsThere)
{
    if (program_emulated)
        GTEST_SKIP() << leak_check_emulated;
    RunSetup setup = {RAIZ_LEAK_BINARY, [] {
                          setenv("ASAN_OPTIONS", "help=1", 1);
                          setenv("LSAN_OPTIONS", "help=1", 1);
                      }};
    RunResult r = run_program("", std::nullopt, setup);
    EXPECT_NE(r.err.find("detect_leaks"), std::string::npos)
        << "the leak-checked build lists no leak flag:\n"
        << r.err;
}

TEST(NoStorageLeft, RunsThatFindARoot)
{
    if (program_emulated)
        GTEST_SKIP() << leak_check_emulated;
    std::string muller = std::string(RAIZ_FIXTURES) + "/needs-muller";
    Coefficients top = root_at_start_dense(largest);
    struct Row {
        const char* name;
        std::string input, out, err, file;
    } rows[] = {
        {"Laguerre", quadratic_input, quadratic_out, quadratic_err, quadratic_file},
        {"Muller", read_file(muller + "/stdin"), read_file(muller + "/stdout"),
         read_file(muller + "/stderr"), read_file(muller + "/ULTIMA.DAT")},
        {"largest degree", std::to_string(largest) + "\n" + top.lines,
         echo_text(largest, listing_of(top.texts)) + status_line + "\r" +
             root_at_start("0.00E+00"),
         degree_prompt() + coefficient_prompts(largest), file_of(top.texts)},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // A leak report would fill standard error and change the status.
        expect_run(r.input, std::nullopt, r.out, r.err, 0, r.file, leak_checked());
    }
}

} // namespace
