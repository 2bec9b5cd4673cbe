/*
 * Forks the given binary in a fresh temporary directory, feeds it a generated polynomial through a
 * pipe, and judges the run by its exit status and by the peak memory the kernel reports when the
 * child is reaped. The clock runs from just before the fork until the reaping, so it includes
 * building and writing the input.
 */
#include "largest_run.hpp"
#include "platform/fdwrite.hpp"
#include "support/files.hpp"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr long peak_limit_kib = 16 * 1024;

// z - (1+i) with every higher coefficient zero: the degree stays 32767, so
// every loop runs over all 32768 coefficients, and the root is the start.
std::string largest_input()
{
    // The degree line, 32766 zeros, then 1 and -1-i: 32768 coefficients, highest power first.
    std::string text = "32767\n";
    for (int i = 32767; i >= 2; i--)
        text += "0\n";
    text += "1\n-1-i\n";
    return text;
}

double seconds_since(const timespec& start)
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    // The nanosecond difference may be negative: from 1.9 s to 3.1 s gives 2 - 0.8 = 1.2.
    return static_cast<double>(now.tv_sec - start.tv_sec) +
           static_cast<double>(now.tv_nsec - start.tv_nsec) * 1e-9;
}

} // namespace

bool report_whole_run(const char* binary)
{
    std::string dir = make_temp_dir("raiz-bench");
    int in[2];
    if (pipe(in) != 0) {
        perror("pipe");
        return false;
    }
    // A program that stops early closes the pipe; that must not kill us.
    signal(SIGPIPE, SIG_IGN);
    timespec start;
    clock_gettime(CLOCK_MONOTONIC, &start);
    pid_t pid = fork();
    if (pid == 0) {
        int null = open("/dev/null", O_WRONLY);
        dup2(in[0], STDIN_FILENO);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        close(in[0]);
        // While the child held this write end open, its own standard input would never reach end
        // of file.
        close(in[1]);
        close(null);
        if (chdir(dir.c_str()) != 0)
            _exit(127);
        // Runs after the chdir, so a relative path would be looked up in the temporary directory.
        execl(binary, binary, static_cast<char*>(nullptr));
        _exit(127);
    }
    close(in[0]);
    std::string input = largest_input();
    bool written = fd_write_all(in[1], input.data(), input.size());
    close(in[1]);
    int wstatus = 0;
    rusage usage = {};
    // wait4 yields this child's usage alone, not a maximum over all children reaped.
    wait4(pid, &wstatus, 0, &usage);
    double seconds = seconds_since(start);
    remove_tree(dir);

    bool ended_well = written && WIFEXITED(wstatus) && WEXITSTATUS(wstatus) == 0;
    long peak_kib = usage.ru_maxrss;
    bool small = peak_kib < peak_limit_kib;
    printf("\nWhole run, degree 32767 (32768 coefficient lines piped in, output to /dev/null):\n");
    printf("  exit status %d, %.3f s, peak resident memory %.1f MiB (%ld KiB) < 16 MiB  %s\n",
           WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1, seconds,
           static_cast<double>(peak_kib) / 1024, peak_kib, small ? "met" : "MISSED");
    if (!ended_well)
        printf("  the run did not end with status 0\n");
    return ended_well && small;
}
