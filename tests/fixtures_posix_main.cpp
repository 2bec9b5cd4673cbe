// Runs each whole-run fixture's input again through the program this build
// made and shows, as a unified diff a file, where what it writes now differs
// from the fixture's files; with --write it puts the new files in place,
// for a change meant to change the output, to be reviewed in git's diff.
// Usage: raiz_fixtures [--write] [fixture...]   (every fixture by default)
// Exits 0 when every fixture holds (or, with --write, was written anew), 1
// when one differs or cannot be run.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "support/files.hpp"
#include "support/fixture.hpp"
#include "support/shell.hpp"

namespace {

// One of the fixture's files: its name, what it holds, and what the run
// gave; a file that is not there, or not left, is nullopt.
struct Compared {
    const char* name;
    std::optional<std::string> stored;
    std::optional<std::string> got;
};

// The differences between two texts as diff -u shows them, the missing
// side as /dev/null.
void show_diff(const std::string& dir, const Compared& c)
{
    std::string work = make_temp_dir("raiz-fixtures");
    std::string stored = "/dev/null", got = "/dev/null";
    if (c.stored)
        write_file(stored = work + "/stored", *c.stored);
    if (c.got)
        write_file(got = work + "/got", *c.got);
    std::string path = dir + "/" + c.name;
    std::fflush(stdout);
    std::string command = "diff -u --label " + shell_quoted(path) + " --label " +
                          shell_quoted(path + " (this build's run)") + " " + stored + " " + got;
    if (std::system(command.c_str()) == -1)
        std::perror("diff");
    remove_tree(work);
}

void put(const std::string& path, const std::optional<std::string>& text)
{
    if (text)
        write_file(path, *text);
    else
        std::remove(path.c_str());
}

enum class Outcome { holds, differs, unread };

// Runs the fixture again and shows each file that differs; with write, that
// file takes what the run gave.
Outcome check(const std::string& name, bool write)
{
    Fixture f;
    std::string error;
    if (!read_fixture(name, f, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return Outcome::unread;
    }
    RunResult run = run_program(f.input, f.earlier, f.setup);
    bool bad_time = false;
    std::string out = mask_time(run.out, bad_time);
    if (bad_time) {
        std::fprintf(stderr, "%s: the time text is not of its form:\n%s\n", name.c_str(), run.out.c_str());
        return Outcome::unread;
    }
    const Compared files[] = {
        {"stdout", f.out, out},
        {"stderr", f.err, run.err},
        {"status", std::to_string(f.status) + "\n", std::to_string(run.status) + "\n"},
        {"ULTIMA.DAT", f.file, run.file},
    };
    Outcome outcome = Outcome::holds;
    for (const Compared& c : files) {
        if (c.stored == c.got)
            continue;
        outcome = Outcome::differs;
        show_diff("tests/fixtures/" + name, c);
        if (write)
            put(f.dir + "/" + c.name, c.got);
    }
    return outcome;
}

} // namespace

int main(int argc, char** argv)
{
    bool write = argc > 1 && std::strcmp(argv[1], "--write") == 0;
    std::vector<std::string> names(argv + 1 + write, argv + argc);
    if (names.empty())
        names = fixture_names();
    int differ = 0;
    int unread = 0;
    for (const std::string& name : names) {
        Outcome outcome = check(name, write);
        differ += outcome == Outcome::differs;
        unread += outcome == Outcome::unread;
    }
    std::printf("%zu fixtures: %d %s, %d not run\n", names.size(), differ,
                write ? "written anew" : "differ", unread);
    return unread == 0 && (differ == 0 || write) ? 0 : 1;
}
