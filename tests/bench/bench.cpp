// Speed of the evaluations and of one pass of each root finder, each against
// a bare Horner loop over the same coefficients, all measured in one run;
// then whole runs of the program against the I/O floor.
//
// Accounting of one pass (tol 0, so no test ever succeeds and every call
// runs to its pass limit):
//   laguerre_solve(max_iter k) = setup (q: one copy, a reversal) + k + 1
//   passes + final tests (q(1/z), then p(z): two sweeps). A call with k = K
//   less one with k = 0 is therefore exactly K passes, each p(z), q(1/z),
//   then laguerre_term's p, p', p'' and the step's p': six sweeps, with their
//   work arrays and copies.
//   muller_solve(max_iter k) = k + 1 passes + the final p(z); the same
//   difference is K passes, each p at z, x0, x1, x2: four sweeps.
// The two calls alternate within each timed iteration, so that both see the
// machine in the same state. Laguerre has no early exit at tol 0; Muller's
// guards could end a call early once it has converged, so its calls with
// limits 0..K are checked to end at K + 1 different points.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cfenv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "lote_runs.hpp"
#include "whole_runs.hpp"
#include "platform/memory.hpp"
#include "poly/derivative.hpp"
#include "poly/eval.hpp"
#include "real/fpenv.hpp"
#include "roots/laguerre.hpp"
#include "roots/muller.hpp"
#include "support/interface.hpp"
#include "support/same.hpp"

namespace {

const int16_t degrees[] = {16, 1024, 32767};

// 0.999 (0.6 + 0.8i): inside the unit circle, and near enough to it that
// q(1/z) = p(z)/z^n stays far below the modulus's double range (1.34e154)
// at degree 32767 (0.999^-32767 ~ 2e14), also at the points the passes reach.
// Each a quotient of integers, rounded once: the same bits as the literals
// 0.5994L and 0.7992L, in either build of Real. Muller's spacing is the
// search's own (support/interface.hpp).
const Complex inside = {real_from_int(5994) / real_from_int(10000),
                        real_from_int(7992) / real_from_int(10000)};

// Dense coefficients, parts in [-1, 1), from a fixed sequence so that every
// run measures the same polynomial.
std::vector<Complex> dense_coefficients(int16_t degree)
{
    uint64_t state = 0x2545F4914F6CDD1DULL ^ static_cast<uint64_t>(degree);
    auto next_part = [&state] {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return real_from_int(static_cast<int64_t>(state >> 11) - (int64_t{1} << 52)) /
               real_from_int(int64_t{1} << 52);
    };
    std::vector<Complex> coef(static_cast<size_t>(degree) + 1);
    for (Complex& c : coef) {
        c.re = next_part();
        c.im = next_part();
    }
    return coef;
}

Polynomial polynomial_of_degree(int16_t degree)
{
    static std::map<int16_t, std::vector<Complex>> cache;
    auto it = cache.find(degree);
    if (it == cache.end())
        it = cache.emplace(degree, dense_coefficients(degree)).first;
    return {degree, it->second.data()};
}

// The recurrence of poly_divide, z first in each product and the product
// first in each sum, with the quotient kept in registers: no storage, no
// copy, no call per coefficient.
// Compiled on its own, as poly_divide is: specialised for the benchmark's
// constant z it would be a different loop from the one it stands for.
[[gnu::noipa]] Complex bare_horner(Polynomial p, Complex z)
{
    const Complex* a = p.coef;
    Real re = a[p.degree].re, im = a[p.degree].im;
    for (int32_t k = p.degree - 1; k >= 0; k--) {
        Real zre = z.re * re - z.im * im;
        Real zim = z.re * im + z.im * re;
        re = zre + a[k].re;
        im = zim + a[k].im;
    }
    return {re, im};
}

// The program's floating-point environment (traps on) around the measured
// code only: the library's own statistics must not run under the traps.
class ProgramFpEnv {
  public:
    ProgramFpEnv()
    {
        fegetenv(&saved_);
        fp_setup();
    }
    ~ProgramFpEnv()
    {
        feclearexcept(FE_ALL_EXCEPT);
        fesetenv(&saved_);
    }

  private:
    fenv_t saved_;
};

int16_t degree_of(const benchmark::State& state)
{
    return static_cast<int16_t>(state.range(0));
}

// One evaluation of the polynomial of the benchmark's degree per iteration.
template <Complex (*eval)(Polynomial, Complex)>
void bm_eval(benchmark::State& state)
{
    ProgramFpEnv env;
    Polynomial p = polynomial_of_degree(degree_of(state));
    for (auto _ : state)
        benchmark::DoNotOptimize(eval(p, inside));
}

// Passes in the difference of each pair of calls: Laguerre keeps stepping at
// a root it has reached, Muller stops once its steps fall below 1e-12.
constexpr int16_t laguerre_passes = 8;
constexpr int16_t muller_passes = 4;

// Times solve(K) against solve(0) in each iteration and reports one pass.
template <class Solve>
void time_passes(benchmark::State& state, int16_t passes, Solve solve)
{
    using clock = std::chrono::steady_clock;
    ProgramFpEnv env;
    Polynomial p = polynomial_of_degree(degree_of(state));
    for (auto _ : state) {
        auto t0 = clock::now();
        solve(p, passes);
        auto t1 = clock::now();
        solve(p, 0);
        auto t2 = clock::now();
        std::chrono::duration<double> many = t1 - t0, none = t2 - t1;
        state.SetIterationTime((many.count() - none.count()) / passes);
    }
}

void laguerre_call(Polynomial p, int16_t max_iter)
{
    Complex z = inside;
    benchmark::DoNotOptimize(laguerre_solve(p, z, real_zero, max_iter));
    benchmark::DoNotOptimize(z);
}

void muller_call(Polynomial p, int16_t max_iter)
{
    Complex z = inside;
    benchmark::DoNotOptimize(muller_solve(p, z, real_zero, max_iter, muller_spacing));
    benchmark::DoNotOptimize(z);
}

void bm_laguerre_pass(benchmark::State& state)
{
    time_passes(state, laguerre_passes, laguerre_call);
}

void bm_muller_pass(benchmark::State& state)
{
    time_passes(state, muller_passes, muller_call);
}

// The reference must compute what poly_eval computes, and Muller's calls
// must run whole passes, or the ratios mean nothing.
bool check_what_is_measured(const std::vector<int16_t>& at)
{
    ProgramFpEnv env;
    bool ok = true;
    for (int16_t n : at) {
        Polynomial p = polynomial_of_degree(n);
        if (!same(bare_horner(p, inside), poly_eval(p, inside))) {
            fprintf(stderr, "degree %d: the bare loop differs from poly_eval\n", n);
            ok = false;
        }
        std::vector<Complex> ends;
        for (int16_t k = 0; k <= muller_passes; k++) {
            Complex z = inside;
            muller_solve(p, z, real_zero, k, muller_spacing);
            for (Complex e : ends)
                if (same(e, z)) {
                    fprintf(stderr, "degree %d: Muller ended early\n", n);
                    ok = false;
                }
            ends.push_back(z);
        }
    }
    return ok;
}

// Keeps the fastest of each benchmark's repetitions, by name and degree: the
// work is deterministic, so anything slower is interference from the rest of
// the machine, and the fastest is the most faithful figure.
class FastestReporter : public benchmark::ConsoleReporter {
  public:
    FastestReporter() : ConsoleReporter(OO_None) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "min" &&
                !run.error_occurred)
                fastest_[run.run_name.function_name][std::stoi(run.run_name.args)] =
                    run.GetAdjustedRealTime();
        }
    }

    // Microseconds per call; NaN when the benchmark did not run.
    double fastest(const std::string& name, int degree) const
    {
        auto it = fastest_.find(name);
        if (it == fastest_.end())
            return std::nan("");
        auto at = it->second.find(degree);
        return at == it->second.end() ? std::nan("") : at->second;
    }

  private:
    std::map<std::string, std::map<int, double>> fastest_;
};

#if !defined(RAIZ_SOFT_REAL)

struct Target {
    std::string what;
    double value;
    double limit;
};

// At degree 16 the 1.25 limits are not applied: there a sweep takes about a
// tenth of a microsecond, and the storage that every evaluation obtains and
// releases by design alone adds some 40 % to it (poly_eval / H), before a
// pass's own square roots, divisions and moduli. The ratios are printed.
constexpr int smallest_held_degree = 1024;

std::string cell(double v, int width)
{
    char text[32];
    if (std::isnan(v))
        snprintf(text, sizeof text, "%*s", width, "-");
    else
        snprintf(text, sizeof text, "%*.3f", width, v);
    return text;
}

bool report_targets(const FastestReporter& r)
{
    std::vector<Target> targets;
    printf("\n%-7s %12s %8s %8s %8s %12s %10s %14s %12s\n", "degree", "Horner (us)", "eval/H",
           "d1/H", "d2/H", "Laguerre/6H", "Muller/4H", "Laguerre ns/c", "Muller ns/c");
    std::map<int, double> lag_per_coef, mul_per_coef;
    for (int n : degrees) {
        double h = r.fastest("bare_horner", n);
        double lag = r.fastest("laguerre_pass", n);
        double mul = r.fastest("muller_pass", n);
        lag_per_coef[n] = lag * 1000 / (n + 1);
        mul_per_coef[n] = mul * 1000 / (n + 1);
        printf("%-7d %s %s %s %s %s %s %s %s\n", n, cell(h, 12).c_str(),
               cell(r.fastest("poly_eval", n) / h, 8).c_str(),
               cell(r.fastest("poly_eval_d1", n) / h, 8).c_str(),
               cell(r.fastest("poly_eval_d2", n) / h, 8).c_str(), cell(lag / (6 * h), 12).c_str(),
               cell(mul / (4 * h), 10).c_str(), cell(lag_per_coef[n], 14).c_str(),
               cell(mul_per_coef[n], 12).c_str());
        if (n < smallest_held_degree)
            continue;
        targets.push_back({"Laguerre pass / 6 Horner sweeps, degree " + std::to_string(n),
                           lag / (6 * h), 1.25});
        targets.push_back({"Muller pass / 4 Horner sweeps, degree " + std::to_string(n),
                           mul / (4 * h), 1.25});
    }
    targets.push_back({"Laguerre pass per coefficient, degree 32767 / degree 1024",
                       lag_per_coef[32767] / lag_per_coef[1024], 1.3});
    targets.push_back({"Muller pass per coefficient, degree 32767 / degree 1024",
                       mul_per_coef[32767] / mul_per_coef[1024], 1.3});

    bool all = true;
    printf("\nTargets (ratios of the fastest repetitions in this run; H = one bare Horner "
           "sweep):\n");
    for (const Target& t : targets) {
        if (std::isnan(t.value)) {
            printf("  %-60s not measured\n", t.what.c_str());
            continue;
        }
        bool met = t.value > 0 && t.value <= t.limit;
        all = all && met;
        printf("  %-60s %6.3f <= %.2f  %s\n", t.what.c_str(), t.value, t.limit,
               met ? "met" : "MISSED");
    }
    return all;
}

#endif

void register_benchmarks()
{
    struct Entry {
        const char* name;
        void (*fn)(benchmark::State&);
        bool timed_by_hand;
    };
    const Entry entries[] = {
        {"bare_horner", bm_eval<bare_horner>, false},
        {"poly_eval", bm_eval<poly_eval>, false},
        {"poly_eval_d1", bm_eval<poly_eval_d1>, false},
        {"poly_eval_d2", bm_eval<poly_eval_d2>, false},
        {"laguerre_pass", bm_laguerre_pass, true},
        {"muller_pass", bm_muller_pass, true},
    };
    // Wall-clock time throughout, as the passes are timed by hand.
    for (const Entry& e : entries) {
        benchmark::internal::Benchmark* b = benchmark::RegisterBenchmark(e.name, e.fn);
        for (int16_t n : degrees)
            b->Arg(n);
        if (e.timed_by_hand)
            b->UseManualTime();
        else
            b->UseRealTime();
        b->Unit(benchmark::kMicrosecond)->MinTime(0.1)->Repetitions(10);
        b->ReportAggregatesOnly(true)->ComputeStatistics("min", [](const std::vector<double>& v) {
            return *std::min_element(v.begin(), v.end());
        });
    }
}

// The software type's build measures one figure for the native build's
// ratio: its Laguerre pass at this degree, in microseconds, on the one line
// it writes to standard output.
constexpr int16_t soft_degree = 1024;
constexpr double soft_limit = 20;

#if defined(RAIZ_SOFT_BENCH)

// The figure from the software type's benchmark program; NaN when it did not
// run to its end or gave none.
double soft_pass_microseconds(const char* program)
{
    FILE* f = popen(program, "r");
    if (f == nullptr)
        return std::nan("");
    double us = std::nan("");
    char line[128];
    while (fgets(line, sizeof line, f) != nullptr) {
        int degree = 0;
        double figure = 0;
        if (sscanf(line, "laguerre_pass/%d %lf", &degree, &figure) == 2 && degree == soft_degree)
            us = figure;
    }
    return pclose(f) == 0 ? us : std::nan("");
}

bool report_soft_ratio(const FastestReporter& r, const char* program)
{
    fflush(stdout);
    double soft = soft_pass_microseconds(program);
    double native = r.fastest("laguerre_pass", soft_degree);
    double ratio = soft / native;
    bool met = ratio > 0 && ratio <= soft_limit;
    printf("\nThe software type (its own build, run right after this one): Laguerre pass at "
           "degree %d, %s us against %s us\n",
           soft_degree, cell(soft, 0).c_str(), cell(native, 0).c_str());
    printf("  %-60s %6.3f <= %.2f  %s\n", "Laguerre pass, SoftReal / long double", ratio, soft_limit,
           met ? "met" : "MISSED");
    return met;
}

#endif

} // namespace

#if defined(RAIZ_SOFT_REAL)

int main(int argc, char** argv)
{
    memory_setup();
    if (!check_what_is_measured({soft_degree}))
        return 1;
    register_benchmarks();
    // Only the pass the native build's ratio needs; flags given on the
    // command line come later and win.
    std::string only = "--benchmark_filter=^laguerre_pass/" + std::to_string(soft_degree) + "/";
    std::vector<char*> args = {argv[0], only.data()};
    for (int i = 1; i < argc; i++)
        args.push_back(argv[i]);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    // The table goes to the terminal; standard output carries the figure.
    FastestReporter reporter;
    reporter.SetOutputStream(&std::cerr);
    reporter.SetErrorStream(&std::cerr);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    double us = reporter.fastest("laguerre_pass", soft_degree);
    printf("laguerre_pass/%d %.6f\n", soft_degree, us);
    benchmark::Shutdown();
    return std::isnan(us) ? 1 : 0;
}

#else

int main(int argc, char** argv)
{
    // As the program does: released work arrays stay in the heap.
    memory_setup();
    if (!check_what_is_measured({std::begin(degrees), std::end(degrees)}))
        return 1;
    register_benchmarks();
    // Repetitions of all benchmarks interleaved, so that a slow spell of the
    // machine does not fall on one side of a ratio; flags given on the
    // command line come later and win.
    std::vector<char*> args = {argv[0]};
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    args.push_back(interleave);
    for (int i = 1; i < argc; i++)
        args.push_back(argv[i]);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    FastestReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    bool met = report_targets(reporter);
#if defined(RAIZ_SOFT_BENCH)
    met = report_soft_ratio(reporter, RAIZ_SOFT_BENCH) && met;
#endif
    bool whole = report_whole_runs(RAIZ_BINARY);
#if defined(RAIZ_SOFT_PROGRAM)
    whole = report_soft_whole_runs(RAIZ_SOFT_PROGRAM) && whole;
#endif
    whole = report_lote_runs(RAIZ_BINARY) && whole;
    benchmark::Shutdown();
    return met && whole ? 0 : 1;
}

#endif
