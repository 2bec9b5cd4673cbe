// Whole runs of the Windows build, started through Wine from this harness:
// what it must do as the Linux build does where Windows differs underneath
// (text-mode input, the traps' own mechanism, writes that fail, the file
// replaced by a move).

#include <gtest/gtest.h>

#include <fcntl.h>
#include <functional>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

#include "support/whole_run.hpp"

namespace {

struct WindowsRun {
    const char* name;
    std::string input;
    std::optional<std::string> earlier;
    std::string out; // time text left empty
    std::string err;
    int status;
    std::optional<std::string> file;
    std::function<void()> before_exec;
};

std::vector<WindowsRun> windows_runs()
{
    std::vector<std::string> overflow_texts = texts_of({{"1"}, zeros(1023), {"1"}});
    return {
        {"lines_ending_in_cr_lf", "1\r\n1\r\n-1\r\n", std::nullopt,
         echo_text(1, "  1  -1") + status_line + "\r" + root_at_one,
         degree_prompt() + coefficient_prompts(1), 0, "1 -1 ", nullptr},
        // Read as bytes, as on Linux: a Ctrl-Z byte is none of the input's
        // end, and a CR before the LF is passed over by the reader.
        {"control_z_bytes_in_redirected_input", "2\n1\x1a\n\x1a-3\r\n2\n", std::nullopt,
         echo_text(2, "  1  -3  2") + status_line + "\r" + root_at_one,
         degree_prompt() + coefficient_prompts(2), 0, "1 -3 2 ", nullptr},
        {"earlier_file_replaced", "1\n1\n-1\n", earlier_file,
         echo_text(1, "  1  -1") + status_line + "\r" + root_at_one,
         degree_prompt() + coefficient_prompts(1), 0, "1 -1 ", nullptr},
        {"overflow_trap_stops", "1024\n1\n" + repeat("0\n", 1023) + "1\n", std::nullopt,
         echo_text(1024, listing_of(overflow_texts)) + status_line,
         degree_prompt() + coefficient_prompts(1024) + fp_overflow, 1,
         file_of(overflow_texts), nullptr},
        {"invalid_trap_stops", "1\n0/0\n1\n", earlier_file, "",
         degree_prompt() + "\n" + coefficient_prompt(1) + fp_domain, 1,
         earlier_file, nullptr},
        {"output_on_full_device", quadratic_input, std::nullopt, "",
         quadratic_err + output_lost, 1, quadratic_file,
         [] { dup2(open("/dev/full", O_WRONLY), 1); }},
    };
}

TEST(WindowsRun, AsOnLinux)
{
    for (const WindowsRun& row : windows_runs()) {
        SCOPED_TRACE(row.name);
        RunSetup setup;
        setup.before_exec = row.before_exec;
        expect_run(row.input, row.earlier, row.out, row.err, row.status, row.file, setup);
    }
}

} // namespace
