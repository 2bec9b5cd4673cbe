// Whole runs with ULTIMA.DAT as only a POSIX system has it: the mode bits
// that creating it gives or that an earlier file keeps, a symbolic link
// written through, and a FIFO's reader that is slow or leaves early.

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "support/files.hpp"
#include "support/whole_run.hpp"

namespace {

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
        {"earlier set-user-ID 04755 kept", 022, 04755, 04755},
        {"earlier set-group-ID 02750 kept", 022, 02750, 02750},
        {"earlier sticky 01644 kept", 022, 01644, 01644},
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

} // namespace
