#include "support/fixture.hpp"

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <iterator>
#include <map>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/files.hpp"

namespace {

// Each setup step runs in the child, in the run's directory, just before
// the program starts.

// A pipe whose reader is gone. The runner ignores SIGPIPE, and the program
// inherits that unless the setup puts back the default.
void output_to_pipe_without_reader()
{
    int p[2];
    if (pipe(p) != 0)
        _exit(125);
    close(p[0]);
    dup2(p[1], 1);
}

const std::map<std::string, std::function<void()>> fixed_setup_lines = {
    {"stdin closed", [] { close(0); }},
    {"stdin directory", [] { dup2(open(".", O_RDONLY), 0); }},
    {"stdout closed", [] { close(1); }},
    {"stdout full", [] { dup2(open("/dev/full", O_WRONLY), 1); }},
    {"stdout reader-gone", output_to_pipe_without_reader},
    {"SIGPIPE default", [] { signal(SIGPIPE, SIG_DFL); }},
    {"ULTIMA.DAT fifo", [] { mkfifo("ULTIMA.DAT", 0666); }},
    // Written in place, with SIGPIPE held while it is: a link to a device,
    // or a FIFO whose reader is the program itself, left open for it.
    {"ULTIMA.DAT link-to-null", [] { symlink("/dev/null", "ULTIMA.DAT"); }},
    {"ULTIMA.DAT fifo-with-reader",
     [] {
         mkfifo("ULTIMA.DAT", 0666);
         open("ULTIMA.DAT", O_RDONLY | O_NONBLOCK);
     }},
};

// One line of a fixture's setup as what the child does; empty when the line
// is none of them.
std::function<void()> setup_step(const std::string& line)
{
    auto fixed = fixed_setup_lines.find(line);
    if (fixed != fixed_setup_lines.end())
        return fixed->second;
    // The stack's, so that no buffer of the run takes more than a few KiB.
    const std::pair<std::string, int> limits[] = {{"file-size-limit ", RLIMIT_FSIZE},
                                                  {"stack-limit ", RLIMIT_STACK}};
    for (const auto& [limit, resource] : limits)
        if (line.starts_with(limit) && line.size() > limit.size() &&
            line.find_first_not_of("0123456789", limit.size()) == std::string::npos)
            return resource_limit(resource, std::stoull(line.substr(limit.size())));
    return nullptr;
}

// The steps of the fixture's setup, in its order, and whether one ends the
// run on a signal that Windows has not; false when a line is not understood.
bool read_setup(Fixture& f, std::string& error)
{
    f.posix_signals = false;
    if (!file_exists(f.dir + "/setup"))
        return true;
    std::vector<std::function<void()>> steps;
    std::istringstream lines(read_file(f.dir + "/setup"));
    for (std::string line; std::getline(lines, line);) {
        std::function<void()> step = setup_step(line);
        if (!step) {
            error = f.dir + "/setup: no such step: " + line;
            return false;
        }
        steps.push_back(step);
        f.posix_signals = f.posix_signals || line == "SIGPIPE default" || line.starts_with("file-size-limit ");
    }
    f.setup.before_exec = [steps] {
        for (const auto& step : steps)
            step();
    };
    return true;
}

// A file of another name would be passed over without a word.
const char* const fixture_files[] = {"stdin",      "stdout",            "stderr", "status",
                                     "ULTIMA.DAT", "ULTIMA.DAT.before", "setup",  "args"};

// The program's arguments, one a line; none without the file.
std::vector<std::string> read_arguments(const std::string& dir)
{
    std::vector<std::string> arguments;
    if (!file_exists(dir + "/args"))
        return arguments;
    std::istringstream lines(read_file(dir + "/args"));
    for (std::string line; std::getline(lines, line);)
        arguments.push_back(line);
    return arguments;
}

std::optional<std::string> file_if_there(const std::string& path)
{
    if (!file_exists(path))
        return std::nullopt;
    return read_file(path);
}

} // namespace

std::function<void()> resource_limit(int resource, unsigned long long bytes)
{
    return [resource, bytes] {
        rlimit lim = {bytes, bytes};
        setrlimit(resource, &lim);
    };
}

// The whole runs, each folder under the fixtures one.
std::vector<std::string> fixture_names()
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(RAIZ_FIXTURES))
        if (entry.is_directory())
            names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

bool read_fixture(const std::string& name, Fixture& f, std::string& error)
{
    f.dir = RAIZ_FIXTURES "/" + name;
    for (const auto& entry : std::filesystem::directory_iterator(f.dir)) {
        std::string file = entry.path().filename().string();
        if (std::find(std::begin(fixture_files), std::end(fixture_files), file) == std::end(fixture_files)) {
            error = f.dir + ": no such file in a fixture: " + file;
            return false;
        }
    }
    if (!file_exists(f.dir + "/stdin")) {
        error = f.dir + ": no stdin";
        return false;
    }
    if (!read_setup(f, error))
        return false;
    f.setup.arguments = read_arguments(f.dir);
    f.input = read_file(f.dir + "/stdin");
    f.earlier = file_if_there(f.dir + "/ULTIMA.DAT.before");
    f.out = read_file(f.dir + "/stdout");
    f.err = read_file(f.dir + "/stderr");
    f.status = std::stoi(read_file(f.dir + "/status"));
    f.file = file_if_there(f.dir + "/ULTIMA.DAT");
    return true;
}
