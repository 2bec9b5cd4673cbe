// The batch mode's memory: many lines take no more than few lines of the
// same polynomials. The sanitizers' allocator holds freed storage back on
// purpose, so this is measured without them.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "support/files.hpp"
#include "support/program.hpp"

namespace {

// The peak resident memory of a run on the lines, in KiB, or -1 when it
// did not end with status 0. Spawned, not forked: a forked child would
// count the test's own pages until its exec.
long peak_kib(const std::string& input)
{
    std::string dir = make_temp_dir("raiz-lote-memory");
    std::string in = dir + "/input";
    write_file(in, input);
    static const std::vector<std::string> arguments = {"--lote"};
    std::vector<const char*> argv = program_argv(RAIZ_BINARY, arguments);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, const_cast<char* const*>(argv.data() + 1), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    rusage usage = {};
    if (failed == 0)
        wait4(pid, &status, 0, &usage);
    remove_tree(dir);
    return failed == 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? usage.ru_maxrss : -1;
}

std::string lines(int n)
{
    std::string text;
    for (int i = 0; i < n; i++)
        text += i % 2 == 0 ? "x^12 - 3x^5 + (1-2i)x - 7\n" : "1 0 -2.5e-3 4 1/3 0 -1\n";
    return text;
}

TEST(LoteMemory, ManyLinesTakeNoMoreThanFew)
{
    long few = peak_kib(lines(100));
    long many = peak_kib(lines(20000));
    ASSERT_GT(few, 0);
    ASSERT_GT(many, 0);
    EXPECT_LE(many, few + 1024) << "100 lines: " << few << " KiB, 20000 lines: " << many << " KiB";
}

} // namespace
