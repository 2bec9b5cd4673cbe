#include "lote_runs.hpp"
#include "support/files.hpp"

#include <cmath>
#include <complex>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <random>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

constexpr int batch_lines = 10000;
constexpr int batch_degree = 10;
constexpr double batch_speedup_target = 3;
constexpr int large_degree = 2000;
// The all-roots mode's target at degree 2000: half of what mpsolve -o 18
// (one thread) takes there, 0.41 s on the machine its figures come from.
constexpr double large_limit_s = 0.205;
// numpy.roots works in double: a root of these well-scaled polynomials lies
// within this much of raiz's centre (relative, or absolute below 1).
constexpr double agreement = 1e-6;

const char python_loop[] = "import sys\n"
                           "import numpy\n"
                           "out = sys.stdout\n"
                           "for n, line in enumerate(sys.stdin, 1):\n"
                           "    coefs = [complex(t.replace('i', 'j')) for t in line.split()]\n"
                           "    for k, r in enumerate(numpy.roots(coefs), 1):\n"
                           "        out.write('%d\\t%d\\t%.20e\\t%.20e\\n' % (n, k, r.real, r.imag))\n";

// Lines of complex coefficients with Gaussian parts, each part the decimal
// text of a double that both readers take to the same value, from a fixed
// seed so that every run solves the same polynomials.
std::string gaussian_lines(int lines, int degree, std::uint64_t seed)
{
    std::mt19937_64 random(seed);
    std::normal_distribution<double> gauss(0, 1);
    std::string text;
    char part[64];
    for (int l = 0; l < lines; l++) {
        for (int i = 0; i <= degree; i++) {
            double re = gauss(random), im = gauss(random);
            snprintf(part, sizeof part, "%s%.17g%+.17gi", i == 0 ? "" : " ", re, im);
            text += part;
        }
        text += "\n";
    }
    return text;
}

double now_seconds()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The command through the shell, timed from its start to its end; its exit
// status, or -1.
int timed(const std::string& command, double& seconds)
{
    double start = now_seconds();
    int status = system(command.c_str());
    seconds = now_seconds() - start;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string quoted(const std::string& path)
{
    return "'" + path + "'";
}

struct Root {
    std::complex<double> z;
    double radius;
    int mult;
};

// The roots of each input line (from 1), read from tab-separated lines of
// LINE K RE IM [RADIUS MULT]; false for a line not of that form.
bool read_roots(const std::string& text, bool with_radii, std::vector<std::vector<Root>>& roots)
{
    for (const std::string& line : lines_of(text)) {
        std::istringstream fields(line);
        size_t number = 0;
        int k = 0;
        double re = 0, im = 0, radius = 0;
        int mult = 1;
        fields >> number >> k >> re >> im;
        if (with_radii)
            fields >> radius >> mult;
        if (fields.fail() || !fields.eof() || number == 0 || number >= roots.size())
            return false;
        roots[number].push_back({{re, im}, radius, mult});
    }
    return true;
}

// Every line's multiplicities add up to the degree.
bool degrees_add_up(const std::vector<std::vector<Root>>& roots, int degree)
{
    for (size_t n = 1; n < roots.size(); n++) {
        int sum = 0;
        for (const Root& r : roots[n])
            sum += r.mult;
        if (sum != degree)
            return false;
    }
    return true;
}

// numpy's roots that lie farther than the agreement from every centre.
int disagreements(const std::vector<std::vector<Root>>& raiz, const std::vector<std::vector<Root>>& numpy)
{
    int far = 0;
    for (size_t n = 1; n < numpy.size(); n++)
        for (const Root& r : numpy[n]) {
            double nearest = INFINITY;
            for (const Root& c : raiz[n])
                nearest = std::min(nearest, std::abs(r.z - c.z) - c.radius);
            far += nearest > agreement * std::max(1.0, std::abs(r.z));
        }
    return far;
}

bool report_batch(const char* binary, const std::string& dir)
{
    std::string input = dir + "/batch", script = dir + "/loop.py";
    write_file(input, gaussian_lines(batch_lines, batch_degree, 0x5EED25));
    write_file(script, python_loop);
    double raiz_s = 0, numpy_s = 0;
    int raiz_status = timed("cat " + quoted(input) + " | " + quoted(binary) + " --lote > " +
                                quoted(dir + "/raiz.out"),
                            raiz_s);
    int numpy_status = timed("cat " + quoted(input) + " | /usr/bin/python3 " + quoted(script) + " > " +
                                 quoted(dir + "/numpy.out"),
                             numpy_s);
    std::vector<std::vector<Root>> raiz(batch_lines + 1), numpy(batch_lines + 1);
    bool read = read_roots(read_file(dir + "/raiz.out"), true, raiz) &&
                read_roots(read_file(dir + "/numpy.out"), false, numpy);
    bool whole = raiz_status == 0 && numpy_status == 0 && read && degrees_add_up(raiz, batch_degree) &&
                 degrees_add_up(numpy, batch_degree);
    int far = whole ? disagreements(raiz, numpy) : -1;
    double speedup = numpy_s / raiz_s;
    bool met = whole && far == 0 && speedup >= batch_speedup_target;
    printf("\nThe batch mode: %d random polynomials of degree %d through one pipe, one run each\n",
           batch_lines, batch_degree);
    printf("  raiz --lote %.3f s, Python loop over numpy.roots %.3f s; numpy roots off every disk: %d\n",
           raiz_s, numpy_s, far);
    printf("  %-60s %6.2f >= %.2f  %s\n", "numpy loop / raiz --lote", speedup, batch_speedup_target,
           met ? "met" : "MISSED");
    return met;
}

bool report_large(const char* binary, const std::string& dir)
{
    std::string input = dir + "/large";
    write_file(input, gaussian_lines(1, large_degree, 0x5EED2000));
    double seconds = 0;
    int status = timed(quoted(binary) + " --lote < " + quoted(input) + " > " + quoted(dir + "/large.out"),
                       seconds);
    std::vector<std::vector<Root>> roots(2);
    bool whole = status == 0 && read_roots(read_file(dir + "/large.out"), true, roots) &&
                 degrees_add_up(roots, large_degree);
    bool met = whole && seconds <= large_limit_s;
    printf("  %-60s %6.3f <= %.3f  %s\n", "one line of degree 2000, whole run, s", seconds, large_limit_s,
           met ? "met" : "MISSED");
    return met;
}

} // namespace

bool report_lote_runs(const char* binary)
{
    std::string dir = make_temp_dir("raiz-bench-lote");
    bool met = report_batch(binary, dir);
    met = report_large(binary, dir) && met;
    remove_tree(dir);
    return met;
}
