// The whole input path: any bytes as standard input drive the dialogue, the
// save and listing, and the search, as one run of the program in a forked
// child under the program's own traps. The parent foretells the dialogue
// from the same bytes: the prompts, which stop ends it (if one does), the
// coefficient file and the listing. After the listing a run ends with its
// report or with one of the stops the search can bring; anything else (a
// signal, a sanitizer finding, another status or message, a hang) aborts.

#include <sanitizer/common_interface_defs.h>
#include <sanitizer/allocator_interface.h>

#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "check.hpp"
#include "counters.hpp"
#include "driver/run.hpp"
#include "platform/console.hpp"
#include "real/fpenv.hpp"
#include "support/files.hpp"
#include "support/interface.hpp"
#include "support/listing.hpp"
#include "text/format.hpp"
#include "text/parse.hpp"

namespace {

// Degrees up to this keep a run to milliseconds; larger ones are skipped.
constexpr int degree_cap = 10;
// A run of a small degree takes milliseconds; one that takes this long hangs.
constexpr unsigned run_seconds = 10;
// Statuses of the child that are not the program's own.
constexpr int leak_status = 71;
constexpr int setup_status = 72;

constexpr int16_t precision = 4;

std::string run_dir;
int in_fd = -1;
int out_fd = -1;
int err_fd = -1;
uint8_t* shared_counters = nullptr;
size_t counter_count = 0;
struct sigaction program_trap;

void save_coverage()
{
    if (counter_count > 0)
        counters_save(shared_counters);
}

void merge_coverage()
{
    if (counter_count > 0)
        counters_merge(shared_counters);
}

// The program's trap handler ends the child at once; the coverage goes first.
void on_trap(int sig, siginfo_t* info, void* context)
{
    save_coverage();
    program_trap.sa_sigaction(sig, info, context);
}

// The sanitizer's count of storage in use when the run began.
size_t storage_at_start = 0;

// Every exit of the child passes here, ahead of the fuzzer's own exit hook,
// which would take any exit inside a run for a failure. A run that reaches
// its report has released all its storage (a leak check proper costs more
// than the run itself, and the count is stricter still).
void end_child(int status, void*)
{
    fflush(nullptr);
    if (status == 0 && __sanitizer_get_current_allocated_bytes() != storage_at_start)
        status = leak_status;
    save_coverage();
    _exit(status);
}

[[noreturn]] void run_child()
{
    __sanitizer_set_death_callback(nullptr);
    signal(SIGALRM, SIG_DFL);
    if (dup2(in_fd, STDIN_FILENO) < 0 || dup2(out_fd, STDOUT_FILENO) < 0 ||
        dup2(err_fd, STDERR_FILENO) < 0 || chdir(run_dir.c_str()) != 0)
        _exit(setup_status);
    clearerr(stdin);
    on_exit(end_child, nullptr);
    alarm(run_seconds);

    // As the program's main does.
    fp_setup();
    struct sigaction hook;
    memset(&hook, 0, sizeof hook);
    hook.sa_sigaction = on_trap;
    hook.sa_flags = SA_SIGINFO;
    sigemptyset(&hook.sa_mask);
    sigaction(SIGFPE, &hook, &program_trap);
    console_setup();
    // Standard input's buffer would be the one block the run keeps.
    static char input_buffer[BUFSIZ];
    setvbuf(stdin, input_buffer, _IOFBF, sizeof input_buffer);
    storage_at_start = __sanitizer_get_current_allocated_bytes();
    exit(raiz_run());
}

void reset(int fd)
{
    FUZZ_CHECK(ftruncate(fd, 0) == 0 && lseek(fd, 0, SEEK_SET) == 0, "reset: %s", strerror(errno));
}

std::string read_back(int fd)
{
    lseek(fd, 0, SEEK_SET);
    return read_all(fd);
}

// What the dialogue does with the bytes, found as the program reads them.
struct Dialogue {
    enum End { invalid_degree, negative_degree, input_ended, trap, complete } end;
    int degree;
    std::string prompts;      // everything the dialogue writes to stderr
    std::vector<Complex> coef; // highest power first
    int trap_flags;
};

bool is_space(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The degree as "%d" reads it; false when no integer stands there or it lies
// outside 16 bits. at is left right after the last digit.
bool scan_degree(const std::string& in, size_t& at, int& degree)
{
    while (at < in.size() && is_space(in[at]))
        at++;
    bool negative = false;
    if (at < in.size() && (in[at] == '+' || in[at] == '-'))
        negative = in[at++] == '-';
    size_t first = at;
    long magnitude = 0;
    while (at < in.size() && in[at] >= '0' && in[at] <= '9') {
        if (magnitude <= 32768)
            magnitude = magnitude * 10 + (in[at] - '0');
        at++;
    }
    long value = negative ? -magnitude : magnitude;
    if (at == first || value < -32768 || value > 32767)
        return false;
    degree = static_cast<int>(value);
    return true;
}

// One line without its line end, cut to 100 characters; false when the input
// ended before any character of it.
bool scan_line(const std::string& in, size_t& at, std::string& line)
{
    if (at >= in.size())
        return false;
    size_t end = in.find('\n', at);
    size_t stop = end == std::string::npos ? in.size() : end;
    line = in.substr(at, std::min(stop - at, static_cast<size_t>(line_max)));
    at = end == std::string::npos ? in.size() : end + 1;
    return true;
}

Dialogue foretell(const std::string& in)
{
    Dialogue d = {Dialogue::complete, 0, degree_prompt(), {}, 0};
    size_t at = 0;
    if (!scan_degree(in, at, d.degree)) {
        // Input of white space alone has no degree at all.
        bool blank = in.find_first_not_of(" \t\n\v\f\r") == std::string::npos;
        d.end = blank ? Dialogue::input_ended : Dialogue::invalid_degree;
        return d;
    }
    if (d.degree < 0) {
        d.end = Dialogue::negative_degree;
        return d;
    }
    d.prompts += "\n";
    std::string line;
    for (int i = d.degree; i >= 0; i--) {
        d.prompts += coefficient_prompt(i);
        if ((i == d.degree && !scan_line(in, at, line)) || !scan_line(in, at, line)) {
            d.end = Dialogue::input_ended;
            return d;
        }
        // The reader sees the line as a C string, so up to a zero byte.
        take_trapped_flags();
        d.coef.push_back(complex_parse(line.c_str()));
        d.trap_flags = take_trapped_flags();
        if (d.trap_flags != 0) {
            d.end = Dialogue::trap;
            return d;
        }
    }
    return d;
}

std::string text_of(Complex z)
{
    char text[complex_text_size];
    complex_format(z, text, precision);
    return text;
}

std::string expected_file(const Dialogue& d)
{
    std::string file;
    for (const Complex& z : d.coef)
        file += text_of(z) + " ";
    return file;
}

std::string expected_echo(const Dialogue& d)
{
    std::vector<std::string> texts;
    for (const Complex& z : d.coef)
        texts.push_back(text_of(z));
    // No screen: the status line goes where the cursor stands.
    return echo_text(d.degree, listing_of(texts)) + status_line;
}

bool starts_with(const std::string& text, const std::string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

// Takes a literal at the cursor.
bool take(const std::string& text, size_t& at, const std::string& literal)
{
    if (text.compare(at, literal.size(), literal) != 0)
        return false;
    at += literal.size();
    return true;
}

// A "%23.15Lf" field (the report's part): blanks, an optional "-", digits,
// "." and 15 decimals, 23 characters unless the number needs more.
bool take_fixed(const std::string& text, size_t& at)
{
    size_t from = at;
    while (at < text.size() && text[at] == ' ')
        at++;
    bool blanks = at > from;
    if (at < text.size() && text[at] == '-')
        at++;
    size_t digits = at;
    while (at < text.size() && isdigit(static_cast<unsigned char>(text[at])))
        at++;
    if (at == digits || !take(text, at, "."))
        return false;
    for (int k = 0; k < report_part_decimals; k++, at++)
        if (at >= text.size() || !isdigit(static_cast<unsigned char>(text[at])))
            return false;
    const size_t width = report_part_width;
    return at - from == width || (!blanks && at - from > width);
}

// A "%7.2LE" field of a modulus: d.ddE+dd or more exponent digits.
bool take_exponent(const std::string& text, size_t& at)
{
    static const char form[] = "0.00E+";
    for (size_t k = 0; form[k] != 0; k++, at++) {
        if (at >= text.size())
            return false;
        bool digit = isdigit(static_cast<unsigned char>(text[at]));
        if (form[k] == '0' ? !digit : text[at] != form[k] && !(form[k] == '+' && text[at] == '-'))
            return false;
    }
    size_t digits = at;
    while (at < text.size() && isdigit(static_cast<unsigned char>(text[at])))
        at++;
    return at - digits >= 2;
}

// The report that follows "Resolvendo...", in its fixed layout.
bool is_report(const std::string& rest)
{
    size_t at = 0;
    take(rest, at, "\r");
    if (!take(rest, at, report_heading + report_root_label) || !take_fixed(rest, at) || !take(rest, at, " ") ||
        !take_fixed(rest, at) || !take(rest, at, report_p_label) ||
        !take_exponent(rest, at) || !take(rest, at, report_q_label) || !take_exponent(rest, at) ||
        !take(rest, at, report_method_label))
        return false;
    if (!take(rest, at, "Laguerre") && !take(rest, at, "Muller"))
        return false;
    if (!take(rest, at, "\n\n" + time_label))
        return false;
    size_t end = rest.find('\n', at);
    return end != std::string::npos && end - at < 20 && rest.compare(end, std::string::npos, "\n\n") == 0;
}

struct Run {
    int status; // exit status, or -signal
    std::string out, err, file;
    bool has_file;
};

void dump(const Run& r, const std::string& in)
{
    fprintf(stderr, "input (%zu bytes):\n%s\n-- status %d\n-- stdout:\n%s\n-- stderr:\n%s\n", in.size(),
            in.c_str(), r.status, r.out.c_str(), r.err.c_str());
}

#define RUN_CHECK(cond, what)                                                                      \
    do {                                                                                           \
        if (!(cond))                                                                               \
            dump(run, in);                                                                         \
        FUZZ_CHECK(cond, "%s", what);                                                              \
    } while (0)

void check_dialogue_stop(const Run& run, const std::string& in, const std::string& message)
{
    RUN_CHECK(run.status == 1, "a stop in the dialogue ends with status 1");
    RUN_CHECK(run.err == message, "the dialogue's prompts, then the stop");
    RUN_CHECK(run.out.empty(), "nothing on standard output before the echo");
    RUN_CHECK(!run.has_file, "no coefficient file before the echo");
}

void check_run(const Dialogue& d, const Run& run, const std::string& in)
{
    RUN_CHECK(run.status != setup_status, "the child could not be set up");
    RUN_CHECK(run.status != leak_status, "a run with a report left storage behind");
    RUN_CHECK(run.status == 0 || run.status == 1, "a run ends with status 0 or 1, by exit");
    switch (d.end) {
    case Dialogue::invalid_degree:
        return check_dialogue_stop(run, in, d.prompts + invalid_degree);
    case Dialogue::negative_degree:
        return check_dialogue_stop(run, in, d.prompts + no_memory);
    case Dialogue::input_ended:
        return check_dialogue_stop(run, in, d.prompts + input_ended);
    case Dialogue::trap: {
        // A line can raise both; the stop names the first, whichever it was.
        std::string divide = d.prompts + fp_divide_by_zero;
        std::string domain = d.prompts + fp_domain;
        bool both = (d.trap_flags & FE_DIVBYZERO) && (d.trap_flags & FE_INVALID);
        if (both)
            return check_dialogue_stop(run, in, run.err == divide ? divide : domain);
        return check_dialogue_stop(run, in, d.trap_flags & FE_DIVBYZERO ? divide : domain);
    }
    case Dialogue::complete:
        break;
    }

    RUN_CHECK(run.has_file && run.file == expected_file(d), "the coefficient file holds the texts");
    std::string echo = expected_echo(d);
    RUN_CHECK(starts_with(run.out, echo), "the degree and the listing, then the status line");
    std::string rest = run.out.substr(echo.size());
    if (run.status == 0) {
        RUN_CHECK(run.err == d.prompts, "a run with a report writes only prompts to stderr");
        RUN_CHECK(is_report(rest), "the report");
        return;
    }
    if (rest == no_root) {
        RUN_CHECK(run.err == d.prompts, "no root: the message on standard output only");
        return;
    }
    RUN_CHECK(rest.empty(), "a stop in the search writes nothing more on standard output");
    const std::string stops[] = {division_by_zero, fp_divide_by_zero, fp_domain, fp_overflow};
    bool known = false;
    for (const std::string& s : stops)
        known = known || run.err == d.prompts + s;
    RUN_CHECK(known, "the search ends with a stop it can bring");
}

void remove_run_dir()
{
    remove_tree(run_dir);
}

int open_memory_file(const char* name)
{
    int fd = memfd_create(name, 0);
    FUZZ_CHECK(fd >= 0, "memfd_create: %s", strerror(errno));
    return fd;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    check_masked_environment();
    run_dir = make_temp_dir("raiz-run-fuzz");
    atexit(remove_run_dir);
    // Read the time zone once here, not in every child that reads the clock.
    tzset();
    in_fd = open_memory_file("stdin");
    out_fd = open_memory_file("stdout");
    err_fd = open_memory_file("stderr");

    counter_count = counters_size();
    if (counter_count > 0) {
        void* m = mmap(nullptr, counter_count, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        FUZZ_CHECK(m != MAP_FAILED, "mmap: %s", strerror(errno));
        shared_counters = static_cast<uint8_t*>(m);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string in(reinterpret_cast<const char*>(data), size);
    size_t at = 0;
    int degree = 0;
    if (scan_degree(in, at, degree) && degree > degree_cap)
        return -1;
    Dialogue d = foretell(in);

    reset(in_fd);
    reset(out_fd);
    reset(err_fd);
    FUZZ_CHECK(write(in_fd, data, size) == static_cast<ssize_t>(size), "write: %s", strerror(errno));
    lseek(in_fd, 0, SEEK_SET);
    std::string file = run_dir + "/ULTIMA.DAT";
    unlink(file.c_str());
    if (counter_count > 0)
        memset(shared_counters, 0, counter_count);

    fflush(stdout);
    fflush(stderr);
    pid_t pid = fork();
    FUZZ_CHECK(pid >= 0, "fork: %s", strerror(errno));
    if (pid == 0)
        run_child();
    int wstatus = 0;
    while (waitpid(pid, &wstatus, 0) < 0)
        FUZZ_CHECK(errno == EINTR, "waitpid: %s", strerror(errno));
    merge_coverage();

    Run run;
    run.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -WTERMSIG(wstatus);
    run.out = read_back(out_fd);
    run.err = read_back(err_fd);
    run.has_file = file_exists(file);
    if (run.has_file)
        run.file = read_file(file);
    check_run(d, run, in);
    return 0;
}
