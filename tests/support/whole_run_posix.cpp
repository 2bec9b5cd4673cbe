/*
 * Runs a program as a child process with its streams on pipes, collects its output, its status and
 * the file it leaves, and compares them with what a test expects. run_program prepares the
 * directory, forks, and then feeds the input and drains both outputs in one poll loop, so that a
 * full pipe on one stream does not hold up the others. expect_run passes the output through
 * mask_time, which has is_time_text judge each text before it is removed.
 */
#include "support/whole_run.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/program.hpp"

namespace {

// Reads a number of one or two digits without a leading zero, from least
// to top, and the suffix after it; on failure nothing is consumed.
bool read_part(const std::string& text, size_t& at, int least, int top, const std::string& suffix)
{
    size_t start = at;
    int value = 0;
    // A third digit is left unread and then fails the suffix: "123 h " is refused. So is "05",
    // while "0" passes where least is 0.
    while (at < text.size() && at - start < 2 && text[at] >= '0' && text[at] <= '9')
        value = value * 10 + (text[at++] - '0');
    bool ok = at > start && !(at - start == 2 && text[start] == '0') && value >= least &&
              value <= top && text.compare(at, suffix.size(), suffix) == 0;
    at = ok ? at + suffix.size() : start;
    return ok;
}

// At the end of the stream the descriptor becomes -1, which poll skips and the loop in run_program
// counts as finished.
void drain(int& fd, std::string& into)
{
    if (!read_some(fd, into)) {
        close(fd);
        fd = -1;
    }
}

} // namespace

bool is_time_text(const std::string& text)
{
    // Hours and minutes may each be missing, since a part that fails leaves the position alone: "2
    // min " ends after the minutes, and "1 h 5,07 s" goes on to the seconds.
    size_t at = 0;
    read_part(text, at, 1, 23, " h ");
    read_part(text, at, 1, 59, " min ");
    if (at == text.size())
        return true;
    size_t seconds = at;
    if (!read_part(text, at, 0, 59, ","))
        return false;
    // The length is tested first, so that the indexing stays inside the text: after "5," exactly
    // four characters such as "07 s" must follow.
    bool digits = text.size() == at + 4 && isdigit(static_cast<unsigned char>(text[at])) &&
                  isdigit(static_cast<unsigned char>(text[at + 1])) && text.compare(at + 2, 2, " s") == 0;
    // Zero seconds and zero hundredths are not written at all.
    return digits && text.compare(seconds, std::string::npos, "0,00 s") != 0;
}

std::string mask_time(const std::string& output, bool& bad)
{
    const std::string& label = time_label;
    std::string masked = output;
    bad = false;
    size_t at = masked.find(label);
    while (at != std::string::npos) {
        size_t from = at + label.size();
        size_t to = masked.find_first_of("\r\n", from);
        if (to == std::string::npos)
            to = masked.size();
        if (!is_time_text(masked.substr(from, to - from)))
            bad = true;
        masked.erase(from, to - from);
        // After the erase, from stands at the line end, so the search goes on past the label just
        // handled.
        at = masked.find(label, from);
    }
    return masked;
}

std::string repeat(const std::string& text, int n)
{
    std::string all;
    for (int i = 0; i < n; i++)
        all += text;
    return all;
}

std::vector<std::string> texts_of(std::initializer_list<std::vector<std::string>> parts)
{
    std::vector<std::string> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

std::vector<std::string> zeros(int n)
{
    return std::vector<std::string>(static_cast<size_t>(n), "0");
}

namespace {

// The entries that the run added to its directory, ULTIMA.DAT apart.
std::vector<std::string> added_entries(const std::vector<std::string>& before,
                                       const std::vector<std::string>& after)
{
    std::vector<std::string> added;
    for (const std::string& name : after)
        if (name != "ULTIMA.DAT" && std::find(before.begin(), before.end(), name) == before.end())
            added.push_back(name);
    return added;
}

// ULTIMA.DAT's bytes and mode when it is a regular file: a FIFO or a device
// left in its place is not read.
void read_regular_file(const std::string& path, RunResult& result)
{
    struct stat st;
    // lstat does not follow a symbolic link, so a link under this name also counts as no regular
    // file.
    if (lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return;
    result.file = read_file(path);
    result.mode = st.st_mode & 07777;
}

} // namespace

RunResult run_program(const std::string& input, const std::optional<std::string>& earlier,
                      const RunSetup& setup)
{
    // With the signal ignored, a write to a closed pipe fails with EPIPE, which the loop below
    // takes as the end of feeding, instead of killing the test process.
    signal(SIGPIPE, SIG_IGN); // a program that stops early leaves input unread
    std::string dir = setup.dir ? *setup.dir : make_temp_dir("raiz-run");
    if (earlier)
        write_file(dir + "/ULTIMA.DAT", *earlier);
    // Listed before the child starts, so that what a caller's directory already held is not blamed
    // on the run.
    std::vector<std::string> entries = dir_entries(dir);

    std::vector<const char*> argv = program_argv(setup.binary, setup.arguments);
    int in[2], out[2], err[2];
    // Close-on-exec keeps the original pipe ends out of the program, which would otherwise hold
    // the write end of its own input and never see it end. The copies that dup2 makes do not carry
    // the flag, so streams 0 to 2 stay open.
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0)
        abort();
    pid_t pid = fork();
    if (pid == 0) {
        setsid();
        dup2(in[0], 0);
        dup2(out[1], 1);
        dup2(err[1], 2);
        if (chdir(dir.c_str()) != 0)
            _exit(126);
        if (setup.before_exec)
            setup.before_exec();
        exec_argv(argv);
        // _exit leaves the test process's exit handlers and buffered output, both copied by the
        // fork, unrun and unwritten.
        _exit(127);
    }
    // While the parent held the write ends of the outputs itself, its reads would never reach
    // their end.
    close(in[0]);
    close(out[1]);
    close(err[1]);
    // A blocking write of a long input could wait on a child that is itself waiting for its output
    // to be read.
    fcntl(in[1], F_SETFL, O_NONBLOCK);

    RunResult result{"", "", -1, std::nullopt, 0};
    size_t sent = 0;
    int to_child = in[1];
    int from_out = out[0];
    int from_err = err[0];
    if (input.empty()) {
        close(to_child);
        to_child = -1;
    }
    time_t deadline = time(nullptr) + setup.deadline_s;
    while (from_out >= 0 || from_err >= 0) {
        pollfd fds[3] = {{to_child, POLLOUT, 0}, {from_out, POLLIN, 0}, {from_err, POLLIN, 0}};
        // The timeout of one second brings the loop round to the deadline check even when no
        // stream moves.
        if (poll(fds, 3, 1000) < 0 && errno != EINTR)
            abort();
        if (time(nullptr) > deadline) {
            kill(pid, SIGKILL);
            ADD_FAILURE() << "the run did not end within " << setup.deadline_s << " s";
            break;
        }
        if (to_child >= 0 && (fds[0].revents & (POLLOUT | POLLERR | POLLHUP))) {
            ssize_t n = write(to_child, input.data() + sent, input.size() - sent);
            if (n > 0)
                sent += static_cast<size_t>(n);
            // EAGAIN and EINTR mean trying again on the next round; another error means that
            // nobody reads, and the rest of the input is dropped.
            if ((n < 0 && errno != EAGAIN && errno != EINTR) || sent == input.size()) {
                close(to_child);
                to_child = -1;
            }
        }
        if (from_out >= 0 && (fds[1].revents & (POLLIN | POLLHUP | POLLERR)))
            drain(from_out, result.out);
        if (from_err >= 0 && (fds[2].revents & (POLLIN | POLLHUP | POLLERR)))
            drain(from_err, result.err);
    }
    for (int fd : {to_child, from_out, from_err})
        if (fd >= 0)
            close(fd);
    int status = 0;
    waitpid(pid, &status, 0);
    // A death by signal is given as a shell gives it: SIGKILL, number 9, becomes 137.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    read_regular_file(dir + "/ULTIMA.DAT", result);
    for (const std::string& name : added_entries(entries, dir_entries(dir)))
        ADD_FAILURE() << "the run left " << name << " in its directory";
    if (!setup.dir)
        remove_tree(dir);
    return result;
}

void expect_run(const std::string& input, const std::optional<std::string>& earlier,
                const std::string& out, const std::string& err, int status,
                const std::optional<std::string>& file, const RunSetup& setup)
{
    RunResult run = run_program(input, earlier, setup);
    bool bad_time = false;
    std::string masked = mask_time(run.out, bad_time);
    EXPECT_FALSE(bad_time) << "time text not of its form in:\n" << run.out;
    EXPECT_EQ(masked, out);
    EXPECT_EQ(run.err, err);
    EXPECT_EQ(run.status, status);
    EXPECT_EQ(run.file.has_value(), file.has_value());
    if (run.file && file) {
        EXPECT_EQ(*run.file, *file);
    }
}
