#pragma once

// Helpers shared by the tests that start the real program: the run itself
// through pipes, a fresh working directory per run, file bytes, the time
// text (which varies between runs) and the fixed texts of a run.

#include <gtest/gtest.h>

#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// A new empty directory under the system's temporary directory.
inline std::string make_run_dir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "raiz-run-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        perror("mkdtemp");
        abort();
    }
    return pattern;
}

inline void remove_run_dir(const std::string& dir)
{
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
}

inline bool file_exists(const std::string& path)
{
    return std::filesystem::exists(path);
}

inline std::string read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void write_file(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// Reads a number of one or two digits without a leading zero, from least
// to top, and the suffix after it; on failure nothing is consumed.
inline bool read_part(const std::string& text, size_t& at, int least, int top,
                      const std::string& suffix)
{
    size_t start = at;
    int value = 0;
    while (at < text.size() && at - start < 2 && text[at] >= '0' && text[at] <= '9')
        value = value * 10 + (text[at++] - '0');
    bool ok = at > start && !(at - start == 2 && text[start] == '0') && value >= least &&
              value <= top && text.compare(at, suffix.size(), suffix) == 0;
    at = ok ? at + suffix.size() : start;
    return ok;
}

// True when text is one that format_elapsed can write ("", "0,01 s",
// "2 min ", "1 h 2 min 5,07 s", ...).
inline bool is_time_text(const std::string& text)
{
    size_t at = 0;
    read_part(text, at, 1, 23, " h ");
    read_part(text, at, 1, 59, " min ");
    if (at == text.size())
        return true;
    size_t seconds = at;
    if (!read_part(text, at, 0, 59, ","))
        return false;
    bool digits = text.size() == at + 4 && isdigit(static_cast<unsigned char>(text[at])) &&
                  isdigit(static_cast<unsigned char>(text[at + 1])) && text.compare(at + 2, 2, " s") == 0;
    // Zero seconds and zero hundredths are not written at all.
    return digits && text.compare(seconds, std::string::npos, "0,00 s") != 0;
}

// Empties the text after every "Tempo gasto: " up to its line end, so that
// a run compares byte for byte with the expected output; bad is set when a
// removed text is not of the time text's form.
inline std::string mask_time(const std::string& output, bool& bad)
{
    static const std::string label = "Tempo gasto: ";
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
        at = masked.find(label, from);
    }
    return masked;
}

inline std::string degree_prompt()
{
    return "\nGrau da equaçâo? ";
}

// The blank line and the prompts for degree, degree - 1, ..., 0.
inline std::string coefficient_prompts(int degree)
{
    std::string text = "\n";
    for (int i = degree; i >= 0; i--)
        text += "Coeficiente do termo de grau " + std::to_string(i) + " : ";
    return text;
}

// The degree, the heading and the listing, and the three line feeds.
inline std::string echo_text(int degree, const std::string& listing)
{
    return "\nGrau de p(x) = " + std::to_string(degree) +
           "\n\nCoeficientes do polinômio segundo a ordem decrescente das potências:\n\n" +
           listing + "\n\n\n";
}

inline std::string right_aligned(const std::string& text, size_t width)
{
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

// The report with an empty time text, as mask_time leaves it.
inline std::string report_text(const std::string& re, const std::string& im,
                               const std::string& p_test, const std::string& q_test,
                               const std::string& method)
{
    return "RAIZ ENCONTRADA            Parte real        Parte imaginária\n"
           "-------------------------------------------------------------\n"
           "      z       " +
           right_aligned(re, 23) + " " + right_aligned(im, 23) + "\n\n\nTestes:     │p(z)│ = " +
           p_test + "     │q(1/z)│ = " + q_test + "\n\nMétodo utilizado: " + method +
           "\n\nTempo gasto: \n\n";
}

inline const std::string status_line = "Resolvendo...";
// z - 1, or anything trimmed to it: Laguerre's first step from 1 + i lands
// on 1 exactly, where both residuals vanish.
inline const std::string root_at_one =
    report_text("1.000000000000000", "0.000000000000000", "0.00E+00", "0.00E+00", "Laguerre");
// A constant below both tolerances: both Laguerre calls accept 1 + i at
// once, and both tests are the constant's modulus.
inline std::string root_at_start(const std::string& modulus)
{
    return report_text("1.000000000000000", "1.000000000000000", modulus, modulus, "Laguerre");
}

inline const std::string invalid_degree = "\n\n\aERRO: Grau inválido.\n";
inline const std::string no_memory = "\n\n\aERRO: Nâo há memória suficiente.\n";

// The texts repeated n times.
inline std::string repeat(const std::string& text, int n)
{
    std::string all;
    for (int i = 0; i < n; i++)
        all += text;
    return all;
}

// The coefficient texts as the listing wraps them at 78 columns: two blanks
// before each, a new row when one would pass the width.
inline std::string listing_of(const std::vector<std::string>& texts)
{
    std::string listing;
    size_t col = 0;
    for (const std::string& t : texts) {
        col += t.size() + 2;
        if (col > 78) {
            listing += "\n";
            col = t.size() + 2;
        }
        listing += "  " + t;
    }
    return listing;
}

inline std::vector<std::string> texts_of(std::initializer_list<std::vector<std::string>> parts)
{
    std::vector<std::string> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

inline std::string file_of(const std::vector<std::string>& texts)
{
    std::string file;
    for (const std::string& t : texts)
        file += t + " ";
    return file;
}

inline std::vector<std::string> zeros(int n)
{
    return std::vector<std::string>(static_cast<size_t>(n), "0");
}

struct RunResult {
    std::string out;
    std::string err;
    int status;
    std::optional<std::string> file;
};

// A run that takes longer than this is taken to hang.
inline constexpr int run_deadline_s = 60;

inline void drain(int& fd, std::string& into)
{
    char buffer[65536];
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n > 0) {
        into.append(buffer, static_cast<size_t>(n));
    } else if (n == 0 || errno != EINTR) {
        close(fd);
        fd = -1;
    }
}

// What a run may change: the build of the program that it starts, and what
// the child sets (a limit, the environment) just before it starts it.
struct RunSetup {
    const char* binary = RAIZ_BINARY;
    std::function<void()> before_exec;
};

// Starts the program in a fresh directory (holding an earlier ULTIMA.DAT
// when one is given) with the three streams on pipes and no controlling
// terminal, feeds it the input while reading both outputs, and waits.
inline RunResult run_program(const std::string& input, const std::optional<std::string>& earlier,
                             const RunSetup& setup = {})
{
    signal(SIGPIPE, SIG_IGN); // a program that stops early leaves input unread
    std::string dir = make_run_dir();
    if (earlier)
        write_file(dir + "/ULTIMA.DAT", *earlier);

    int in[2], out[2], err[2];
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
        execl(setup.binary, "raiz", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(in[0]);
    close(out[1]);
    close(err[1]);
    fcntl(in[1], F_SETFL, O_NONBLOCK);

    RunResult result{"", "", -1, std::nullopt};
    size_t sent = 0;
    int to_child = in[1];
    int from_out = out[0];
    int from_err = err[0];
    if (input.empty()) {
        close(to_child);
        to_child = -1;
    }
    time_t deadline = time(nullptr) + run_deadline_s;
    while (from_out >= 0 || from_err >= 0) {
        pollfd fds[3] = {{to_child, POLLOUT, 0}, {from_out, POLLIN, 0}, {from_err, POLLIN, 0}};
        if (poll(fds, 3, 1000) < 0 && errno != EINTR)
            abort();
        if (time(nullptr) > deadline) {
            kill(pid, SIGKILL);
            ADD_FAILURE() << "the run did not end within " << run_deadline_s << " s";
            break;
        }
        if (to_child >= 0 && (fds[0].revents & (POLLOUT | POLLERR | POLLHUP))) {
            ssize_t n = write(to_child, input.data() + sent, input.size() - sent);
            if (n > 0)
                sent += static_cast<size_t>(n);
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
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (file_exists(dir + "/ULTIMA.DAT"))
        result.file = read_file(dir + "/ULTIMA.DAT");
    remove_run_dir(dir);
    return result;
}

inline void expect_run(const std::string& input, const std::optional<std::string>& earlier,
                       const std::string& out, const std::string& err, int status,
                       const std::optional<std::string>& file, const RunSetup& setup = {})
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
