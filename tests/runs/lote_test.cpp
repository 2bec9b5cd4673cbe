// The batch mode through the real program: what a script reading the other
// end of a pipe gets, and the roots it is given against roots known exactly.

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "complex/complex.hpp"
#include "support/files.hpp"
#include "support/program.hpp"
#include "support/real_literal.hpp"
#include "support/whole_run.hpp"
#include "text/strict.hpp"

namespace {

// The program in --lote mode with its standard input and output on pipes
// of the test's own, so that the test can write a line and wait for its
// roots before it writes the next.
struct Batch {
    pid_t pid;
    int to;
    int from;
};

Batch start_batch()
{
    signal(SIGPIPE, SIG_IGN);
    // The argument vector points into the arguments, which must outlive it.
    static const std::vector<std::string> arguments = {"--lote"};
    std::vector<const char*> argv = program_argv(RAIZ_BINARY, arguments);
    int in[2], out[2];
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0)
        abort();
    pid_t pid = fork();
    if (pid == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        exec_argv(argv);
        _exit(127);
    }
    close(in[0]);
    close(out[1]);
    return {pid, in[1], out[0]};
}

// Reads until the output holds the given number of lines, or 20 seconds
// pass, or the program closes its end.
std::string read_lines(int fd, size_t lines)
{
    std::string text;
    for (int waited = 0; waited < 20000 && static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) < lines;) {
        pollfd pfd = {fd, POLLIN, 0};
        if (poll(&pfd, 1, 100) == 0) {
            waited += 100;
            continue;
        }
        if (!read_some(fd, text))
            break;
    }
    return text;
}

// A script writes a line, reads its roots, then writes the next: each
// polynomial's roots must reach the pipe before the program reads on.
TEST(Lote, EachLinesRootsArriveBeforeTheNextLineIsWritten)
{
    Batch b = start_batch();
    const std::string first_line = "x^2 - 4\n", next_lines = "# a comment between\n1 -3\n";
    ASSERT_EQ(write(b.to, first_line.data(), first_line.size()), static_cast<ssize_t>(first_line.size()));
    std::string first = read_lines(b.from, 2);
    EXPECT_EQ(std::count(first.begin(), first.end(), '\n'), 2) << first;
    EXPECT_EQ(first.rfind("1\t1\t", 0), 0u) << first;
    ASSERT_EQ(write(b.to, next_lines.data(), next_lines.size()), static_cast<ssize_t>(next_lines.size()));
    std::string second = read_lines(b.from, 1);
    EXPECT_EQ(second.rfind("3\t1\t3.00000000000000000000e+00\t", 0), 0u) << second;
    close(b.to);
    EXPECT_EQ(read_lines(b.from, 1), "");
    close(b.from);
    int status = 0;
    waitpid(b.pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

struct Disk {
    Complex centre;
    Real radius;
    int mult;
};

// The disks of one polynomial's output lines, read back from their texts.
std::vector<Disk> disks_of(const std::string& out)
{
    std::vector<Disk> disks;
    for (const std::string& line : lines_of(out)) {
        std::istringstream fields(line);
        std::string number, k, re, im, radius;
        int mult = 0;
        std::getline(fields, number, '\t');
        std::getline(fields, k, '\t');
        std::getline(fields, re, '\t');
        std::getline(fields, im, '\t');
        std::getline(fields, radius, '\t');
        fields >> mult;
        auto value = [](const std::string& t) {
            return strict_number(t.data(), static_cast<int32_t>(t.size()), 0).value.re;
        };
        disks.push_back({{value(re), value(im)}, value(radius), mult});
    }
    return disks;
}

bool inside(const Complex& z, const Disk& d)
{
    Real dr = z.re - d.centre.re, di = z.im - d.centre.im;
    return dr * dr + di * di <= d.radius * d.radius;
}

struct KnownCase {
    const char* name;
    const char* line;
    std::vector<Complex> roots; // each root as often as its multiplicity
};

// Every root known exactly lies in a disk, each disk holds as many of them
// as its multiplicity says, and the disks come in increasing modulus.
TEST(Lote, KnownRootsLieInTheirDisks)
{
    const Complex one = {1_r, 0_r}, two = {2_r, 0_r}, three = {3_r, 0_r}, zero = {0_r, 0_r};
    const KnownCase cases[] = {
        {"three whole roots", "x^3 - 6x^2 + 11x - 6", {one, two, three}},
        {"the same as coefficients", "1 -6 11 -6", {one, two, three}},
        {"fourth roots of 16", "z^4 - 16", {two, {-2_r, 0_r}, {0_r, 2_r}, {0_r, -2_r}}},
        {"plus and minus i", "x^2 + 1", {{0_r, 1_r}, {0_r, -1_r}}},
        {"halves and quarters", "x^2 - 0.25x - 0.125", {{0.5_r, 0_r}, {-0.25_r, 0_r}}},
        {"zero roots beside one", "x^3 - x^2", {zero, zero, one}},
        {"only zero roots", "x^5", {zero, zero, zero, zero, zero}},
        {"a triple root", "x^3 - 3x^2 + 3x - 1", {one, one, one}},
        {"complex coefficients", "(1+i)z - (1+i)", {one}},
        {"roots of widely different size", "x^2 - 1024.0009765625x + 1", {{1024_r, 0_r}, {0.0009765625_r, 0_r}}},
    };
    for (const KnownCase& c : cases) {
        RunSetup setup;
        setup.arguments = {"--lote"};
        RunResult run = run_program(std::string(c.line) + "\n", std::nullopt, setup);
        EXPECT_EQ(run.status, 0) << c.name;
        EXPECT_EQ(run.err, "") << c.name;
        std::vector<Disk> disks = disks_of(run.out);
        int total = 0;
        Real last_modulus = -1_r;
        for (const Disk& d : disks) {
            Real modulus = d.centre.re * d.centre.re + d.centre.im * d.centre.im;
            EXPECT_GE(modulus, last_modulus) << c.name << ":\n" << run.out;
            last_modulus = modulus;
            int held = 0;
            for (const Complex& z : c.roots)
                held += inside(z, d);
            EXPECT_EQ(held, d.mult) << c.name << ":\n" << run.out;
            total += d.mult;
        }
        EXPECT_EQ(total, static_cast<int>(c.roots.size())) << c.name;
        for (const Complex& z : c.roots) {
            bool found = false;
            for (const Disk& d : disks)
                found = found || inside(z, d);
            EXPECT_TRUE(found) << c.name << ": a root in no disk:\n" << run.out;
        }
    }
}

} // namespace
