// All the roots against the peers, on the same dense polynomials with
// complex Gaussian coefficients: the whole run of `raiz --todas` (and the
// core alone, allroots_solve in this process), `mpsolve -o 18` (roots
// isolated), `mpsolve -Ga -o 18` (approximated to 18 digits), both on one
// thread and given the exact decimal expansions of the same doubles, and
// numpy.roots as a reference figure. Exits 1 if a target is missed:
//   raiz's whole run <= 1/2 of mpsolve -o 18 at every degree,
//   <= 1/10 of mpsolve -Ga -o 18 from degree 500 on,
//   within 30 s at degree 32767 (no peer timed there).
// Each raiz figure is the fastest of a few runs; each peer's is one run
// (they take up to minutes), timed from its start to its end; -1 where a
// peer is not run.
//
// Usage: raiz_allroots_bench [degree ...]  (default 100 500 2000 10000 32767)

#include "allroots/allroots.hpp"

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "real/fpenv.hpp"

namespace {

using Clock = std::chrono::steady_clock;

// Degrees past which a peer is not run: mpsolve takes minutes at 10000, and
// numpy.roots (an eigenvalue problem, cubic in the degree) half a minute
// at 2000 already.
constexpr int peer_limit = 10000;
constexpr int numpy_limit = 2000;

std::vector<double> gaussian_parts(int degree)
{
    std::mt19937_64 g(static_cast<uint64_t>(degree));
    std::vector<double> parts;
    // Box-Muller from the generator's own bits, so that the values do not
    // depend on a library's distribution.
    auto uniform = [&g] { return (static_cast<double>(g() >> 11) + 0.5) * 0x1p-53; };
    for (int k = 0; k < 2 * (degree + 1); k += 2) {
        double r = std::sqrt(-2 * std::log(uniform()));
        double t = 2 * 3.141592653589793 * uniform();
        parts.push_back(r * std::cos(t));
        parts.push_back(r * std::sin(t));
    }
    return parts;
}

// The double's exact decimal expansion.
std::string exact_text(double x)
{
    char buf[1200];
    snprintf(buf, sizeof buf, "%.1100f", x);
    std::string s = buf;
    while (s.back() == '0')
        s.pop_back();
    if (s.back() == '.')
        s.pop_back();
    return s;
}

void write_inputs(int degree, const std::vector<double>& parts, const std::string& pol,
                  const std::string& txt)
{
    FILE* f = fopen(pol.c_str(), "w");
    fprintf(f, "Monomial;\nComplex;\nFloatingPoint;\nDegree = %d;\n", degree);
    for (size_t k = 0; k < parts.size(); k += 2)
        fprintf(f, "%s %s\n", exact_text(parts[k]).c_str(), exact_text(parts[k + 1]).c_str());
    fclose(f);
    f = fopen(txt.c_str(), "w");
    for (size_t k = 0; k < parts.size(); k += 2)
        fprintf(f, "%.17g %.17g\n", parts[k], parts[k + 1]);
    fclose(f);
}

// The dialogue of `raiz --todas` for the same polynomial: the degree, then
// each coefficient from the highest down, its parts with 17 digits (a line
// holds 100 characters, too few for the exact expansions: the values then
// differ from the doubles by parts in 10^17, which leaves the work the same).
void write_dialogue(int degree, const std::vector<double>& parts, const std::string& path)
{
    FILE* f = fopen(path.c_str(), "w");
    fprintf(f, "%d\n", degree);
    for (size_t k = parts.size(); k >= 2; k -= 2)
        fprintf(f, "%.17g %+.17gi\n", parts[k - 2], parts[k - 1]);
    fclose(f);
}

// Seconds from the start of the command to its end; negative if it failed.
// Standard input from `input` where one is named; the run in `dir`.
double run_seconds(const std::vector<std::string>& argv, const std::string& input = "",
                   const std::string& dir = "")
{
    fflush(stdout);
    auto t0 = Clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        if (freopen("/dev/null", "w", stdout) == nullptr ||
            freopen("/dev/null", "w", stderr) == nullptr)
            _exit(127);
        if (!input.empty() && freopen(input.c_str(), "r", stdin) == nullptr)
            _exit(127);
        if (!dir.empty() && chdir(dir.c_str()) != 0)
            _exit(127);
        std::vector<char*> args;
        for (const std::string& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    double s = std::chrono::duration<double>(Clock::now() - t0).count();
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? s : -1;
}

double raiz_seconds(int degree, const std::vector<double>& parts, int repeats, RootList& kept)
{
    std::vector<Complex> c;
    for (size_t k = 0; k < parts.size(); k += 2)
        c.push_back({real_of_double(parts[k]), real_of_double(parts[k + 1])});
    double best = 1e30;
    for (int r = 0; r < repeats; r++) {
        RootList out;
        auto t0 = Clock::now();
        allroots_solve({static_cast<int16_t>(degree), c.data()}, out);
        double s = std::chrono::duration<double>(Clock::now() - t0).count();
        best = s < best ? s : best;
        if (r + 1 < repeats)
            allroots_free(out);
        else
            kept = out;
    }
    return best;
}

// numpy.roots's own time, the reading of the file and the import left out.
double numpy_seconds(const std::string& txt)
{
    std::string out = txt + ".numpy";
    std::string code =
        "import numpy, time\n"
        "c = [complex(*map(float, l.split())) for l in open('" +
        txt +
        "')]\n"
        "t = time.perf_counter(); numpy.roots(c[::-1]); t = time.perf_counter() - t\n"
        "open('" +
        out + "', 'w').write(repr(t))\n";
    if (run_seconds({"/usr/bin/python3", "-c", code}) < 0)
        return -1;
    FILE* f = fopen(out.c_str(), "r");
    double t = -1;
    if (f == nullptr || fscanf(f, "%lf", &t) != 1)
        t = -1;
    if (f != nullptr)
        fclose(f);
    return t;
}

// The largest radius over |center| among the disks, and their count.
void radius_figures(const RootList& list, double& worst, int& clusters)
{
    worst = 0;
    clusters = 0;
    for (int32_t i = 0; i < list.count; i++) {
        const RootDisk& d = list.disks[i];
        double c = std::hypot(real_to_double(d.center.re), real_to_double(d.center.im));
        double r = real_to_double(d.radius) / c;
        worst = r > worst ? r : worst;
        clusters += d.mult > 1 ? 1 : 0;
    }
}

} // namespace

int main(int argc, char** argv)
{
    fp_setup();
    std::vector<int> degrees = {100, 500, 2000, 10000, 32767};
    if (argc > 1) {
        degrees.clear();
        for (int a = 1; a < argc; a++)
            degrees.push_back(atoi(argv[a]));
    }
    char dir[] = "/tmp/raiz_allroots_benchXXXXXX";
    if (mkdtemp(dir) == nullptr)
        return 2;
    bool missed = false;
    printf("%6s %10s %10s %12s %12s %10s %8s %8s %10s\n", "degree", "core s", "whole s", "-o 18 s",
           "-Ga -o 18 s", "numpy s", "ratio o", "ratio Ga", "radius/|z|");
    for (int degree : degrees) {
        std::vector<double> parts = gaussian_parts(degree);
        std::string base = std::string(dir) + "/p" + std::to_string(degree);
        write_inputs(degree, parts, base + ".pol", base + ".txt");
        write_dialogue(degree, parts, base + ".in");
        RootList kept = {0, nullptr};
        double raiz = raiz_seconds(degree, parts, degree <= 2000 ? 5 : 1, kept);
        double worst = 0;
        int clusters = 0;
        radius_figures(kept, worst, clusters);
        allroots_free(kept);
        double whole = 1e30;
        for (int r = 0; r < (degree <= 2000 ? 5 : 1); r++) {
            double t = run_seconds({RAIZ_PROGRAM, "--todas"}, base + ".in", dir);
            whole = t >= 0 && t < whole ? t : (t < 0 ? -1 : whole);
        }
        double iso = -1;
        double approx = -1;
        double numpy = -1;
        if (degree <= peer_limit) {
            iso = run_seconds({"mpsolve", "-o", "18", "-j", "1", base + ".pol"});
            approx = run_seconds({"mpsolve", "-Ga", "-o", "18", "-j", "1", base + ".pol"});
            numpy = degree <= numpy_limit ? numpy_seconds(base + ".txt") : -1;
        }
        double ratio_iso = iso > 0 ? whole / iso : -1;
        double ratio_approx = approx > 0 ? whole / approx : -1;
        printf("%6d %10.4f %10.4f %12.4f %12.4f %10.4f %8.3f %8.3f %10.2e%s\n", degree, raiz, whole,
               iso, approx, numpy, ratio_iso, ratio_approx, worst,
               clusters > 0 ? " (clusters)" : "");
        fflush(stdout);
        if (whole < 0) {
            printf("  raiz --todas did not run\n");
            missed = true;
        }
        if (degree <= peer_limit && (iso < 0 || approx < 0)) {
            printf("  mpsolve did not run (Debian: mpsolve)\n");
            missed = true;
        }
        if (ratio_iso > 0.5 || (degree >= 500 && ratio_approx > 0.1) ||
            (degree == 32767 && whole > 30)) {
            printf("  target missed at degree %d\n", degree);
            missed = true;
        }
    }
    return missed ? 1 : 0;
}
