#include "whole_runs.hpp"
#include "platform/fdwrite.hpp"
#include "support/files.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr long peak_limit_kib = 16 * 1024;

// (z - (1+i))(z^(n-1) + ... + 1): every coefficient nonzero, so the search
// and the report run over all of them, and the root is the start exactly.
std::string root_at_start(int degree)
{
    std::string text = std::to_string(degree) + "\n1\n";
    for (int i = degree - 1; i >= 1; i--)
        text += "-i\n";
    text += "-1-i\n";
    return text;
}

// Fractions such as "-7/4+9/5i" from a fixed sequence: four conversions per
// line and two written parts per coefficient. At 1+i the dense sum grows
// past the range of the modulus's square, so the search ends with the
// overflow stop at its first evaluation.
std::string dense_fractions(int degree)
{
    uint64_t state = 0x9E3779B97F4A7C15ULL;
    auto next = [&state] {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<unsigned>(state >> 33);
    };
    std::string text = std::to_string(degree) + "\n";
    for (int i = degree; i >= 0; i--) {
        unsigned a = next() % 9 + 1, b = next() % 8 + 2, c = next() % 9 + 1, d = next() % 8 + 2;
        bool minus_re = next() & 1, minus_im = next() & 1;
        text += (minus_re ? "-" : "") + std::to_string(a) + "/" + std::to_string(b) +
                (minus_im ? "-" : "+") + std::to_string(c) + "/" + std::to_string(d) + "i\n";
    }
    return text;
}

struct Case {
    std::string name;
    std::string input;
    int status;
    double limit;
    bool largest;
    int repetitions;
};

std::vector<Case> cases()
{
    return {
        {"degree 32767, dense, root at the start", root_at_start(32767), 0, 1.5, true, 40},
        {"degree 32767, dense fractions, Overflow stop", dense_fractions(32767), 1, 1.5, true, 40},
        {"degree 8000, dense, root at the start", root_at_start(8000), 0, 1.6, false, 100},
        {"degree 8000, dense fractions, Overflow stop", dense_fractions(8000), 1, 1.6, false, 100},
    };
}

// What one run of the program wrote, cut as the floor writes it.
struct Floor {
    std::vector<std::string> prompts; // one write(2) each
    std::vector<std::string> rows;    // one write(2) each
    std::string file;                 // written through a buffered stream
};

double now_seconds()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Cuts text after each occurrence of one of the ends; the rest is a piece too.
std::vector<std::string> cut_after(const std::string& text, const std::vector<std::string>& ends)
{
    std::vector<std::string> pieces;
    size_t from = 0;
    for (size_t i = 0; i < text.size(); i++)
        for (const std::string& e : ends)
            if (text.compare(i, e.size(), e) == 0) {
                pieces.push_back(text.substr(from, i + e.size() - from));
                from = i + e.size();
                i = from - 1;
                break;
            }
    if (from < text.size())
        pieces.push_back(text.substr(from));
    return pieces;
}

// A run's wall-clock time, and the processor time it took, which waiting
// for a processor on a busy machine does not swell.
struct Outcome {
    double seconds;
    double cpu_seconds;
    int status;
};

double cpu_seconds_of(const rusage& u)
{
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

double process_cpu_seconds()
{
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The high-water mark of resident memory of the process's own address
// space, in KiB; -1 when it cannot be read.
long peak_resident_kib(pid_t pid)
{
    std::string status = read_file("/proc/" + std::to_string(pid) + "/status");
    size_t at = status.find("VmHWM:");
    return at == std::string::npos ? -1 : std::strtol(status.c_str() + at + 6, nullptr, 10);
}

struct Captured {
    int status;
    long peak_kib;
};

// One untimed run that writes its two streams to files, stopped by ptrace
// as it exits to read its peak: the rusage of a child counts the pages of
// the address space it was forked or spawned with, here the benchmark's.
Captured capture_run(const char* binary, const std::string& dir, const std::string& input,
                     const std::string& out_path, const std::string& err_path)
{
    pid_t pid = fork();
    if (pid == 0) {
        ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
        int in = open(input.c_str(), O_RDONLY);
        int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (in < 0 || out < 0 || err < 0 || chdir(dir.c_str()) != 0)
            _exit(127);
        dup2(in, STDIN_FILENO);
        dup2(out, STDOUT_FILENO);
        dup2(err, STDERR_FILENO);
        execl(binary, binary, static_cast<char*>(nullptr));
        _exit(127);
    }
    Captured c = {-1, -1};
    int wstatus = 0;
    // The first stop is at the exec.
    waitpid(pid, &wstatus, 0);
    ptrace(PTRACE_SETOPTIONS, pid, nullptr, PTRACE_O_TRACEEXIT);
    ptrace(PTRACE_CONT, pid, nullptr, nullptr);
    while (waitpid(pid, &wstatus, 0) == pid && WIFSTOPPED(wstatus)) {
        int signal = 0;
        if (wstatus >> 8 == (SIGTRAP | (PTRACE_EVENT_EXIT << 8)))
            c.peak_kib = peak_resident_kib(pid);
        else
            signal = WSTOPSIG(wstatus); // the program's own SIGFPE, delivered
        ptrace(PTRACE_CONT, pid, nullptr, signal);
    }
    if (WIFEXITED(wstatus))
        c.status = WEXITSTATUS(wstatus);
    return c;
}

// The program with standard input from the file and both output streams to
// null, in the scratch directory; timed from the spawn to the wait.
Outcome run_program(const char* binary, const std::string& dir, const std::string& input)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, input.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    char* argv[] = {const_cast<char*>(binary), nullptr};
    char* envp[] = {nullptr};
    double start = now_seconds();
    pid_t pid = 0;
    int failed = posix_spawn(&pid, binary, &actions, nullptr, argv, envp);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0)
        return {0, 0, -1};
    int wstatus = 0;
    rusage usage = {};
    wait4(pid, &wstatus, 0, &usage);
    double seconds = now_seconds() - start;
    return {seconds, cpu_seconds_of(usage), WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1};
}

// The I/O a run cannot avoid: its input lines read with getline, each prompt
// one write(2), each listing row one write(2), the file through a buffered
// stream; a prompt goes out before each line is read, as in the dialogue.
Outcome run_floor(const Floor& floor, const std::string& dir, const std::string& input)
{
    double start = now_seconds();
    double cpu_start = process_cpu_seconds();
    FILE* in = fopen(input.c_str(), "r");
    int null = open("/dev/null", O_WRONLY);
    char* line = nullptr;
    size_t size = 0;
    size_t prompt = 0;
    for (;;) {
        if (prompt < floor.prompts.size()) {
            fd_write_all(null, floor.prompts[prompt].data(), floor.prompts[prompt].size());
            prompt++;
        }
        if (getline(&line, &size, in) < 0)
            break;
    }
    free(line);
    fclose(in);
    FILE* file = fopen((dir + "/ULTIMA.DAT").c_str(), "w");
    fwrite(floor.file.data(), 1, floor.file.size(), file);
    fclose(file);
    for (const std::string& row : floor.rows)
        fd_write_all(null, row.data(), row.size());
    for (; prompt < floor.prompts.size(); prompt++)
        fd_write_all(null, floor.prompts[prompt].data(), floor.prompts[prompt].size());
    close(null);
    return {now_seconds() - start, process_cpu_seconds() - cpu_start, 0};
}

struct Measured {
    double program;
    double floor;
    double program_cpu;
    double floor_cpu;
    long peak_kib;
    bool ended_well;
};

// Captures the run's bytes once, then alternates floor and program runs and
// keeps the fastest of each.
Measured measure(const char* binary, const std::string& dir, const Case& c)
{
    std::string input = dir + "/input";
    write_file(input, c.input);
    std::string out = dir + "/stdout", err = dir + "/stderr";
    Captured first = capture_run(binary, dir, input, out, err);
    Floor floor = {cut_after(read_file(err), {"? ", " : "}), cut_after(read_file(out), {"\n"}),
                   read_file(dir + "/ULTIMA.DAT")};
    Measured m = {1e9, 1e9, 1e9, 1e9, first.peak_kib, first.status == c.status};
    for (int r = 0; r < c.repetitions; r++) {
        Outcome f = run_floor(floor, dir, input);
        m.floor = std::min(m.floor, f.seconds);
        m.floor_cpu = std::min(m.floor_cpu, f.cpu_seconds);
        Outcome o = run_program(binary, dir, input);
        m.program = std::min(m.program, o.seconds);
        m.program_cpu = std::min(m.program_cpu, o.cpu_seconds);
        m.ended_well = m.ended_well && o.status == c.status;
    }
    return m;
}

} // namespace

// The software type's program must end a run at the largest degree within
// this, whatever the ratio to the floor.
constexpr double soft_run_limit_s = 2.0;

bool report_soft_whole_runs(const char* binary)
{
    std::string dir = make_temp_dir("raiz-bench-soft");
    printf("\nWhole runs of the software type's program (its own build), fastest of 40:\n");
    bool all = true;
    for (const Case& c : cases()) {
        if (!c.largest)
            continue;
        Measured m = measure(binary, dir, c);
        bool fast = m.program < soft_run_limit_s;
        printf("  %-46s %8.2f ms  < %.0f s %s%s\n", c.name.c_str(), m.program * 1e3,
               soft_run_limit_s, fast ? "met" : "MISSED",
               m.ended_well ? "" : ", exit status: MISSED");
        all = all && fast && m.ended_well;
    }
    remove_tree(dir);
    return all;
}

bool report_whole_runs(const char* binary)
{
    std::string dir = make_temp_dir("raiz-bench");
    printf("\nWhole runs (input from a file, output to /dev/null) against the I/O floor, "
           "fastest of 40 (degree 32767) or 100 (degree 8000) alternating repetitions:\n");
    printf("  %-46s %10s %10s %7s %9s %10s\n", "input", "program", "floor", "ratio", "peak",
           "cpu ratio");
    bool all = true;
    for (const Case& c : cases()) {
        Measured m = measure(binary, dir, c);
        double ratio = m.program / m.floor;
        bool fast = ratio <= c.limit;
        bool small = !c.largest || m.peak_kib < peak_limit_kib;
        // The processor times' ratio is shown beside the target's, which is
        // the wall clock's: a busy machine moves it less.
        printf("  %-46s %8.2f ms %8.2f ms %7.3f %6.1f MiB %10.3f  ratio <= %.1f %s", c.name.c_str(),
               m.program * 1e3, m.floor * 1e3, ratio, static_cast<double>(m.peak_kib) / 1024,
               m.program_cpu / m.floor_cpu, c.limit, fast ? "met" : "MISSED");
        if (c.largest)
            printf(", peak < 16 MiB %s", small ? "met" : "MISSED");
        if (!m.ended_well)
            printf(", exit status not %d: MISSED", c.status);
        printf("\n");
        all = all && fast && small && m.ended_well;
    }
    remove_tree(dir);
    return all;
}
