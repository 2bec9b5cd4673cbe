// The native program's side of the web page's test: each case typed or
// pasted into the program in tmux at 80x24, as the terminal tests run it,
// and what it left: the screen, the exit status, ULTIMA.DAT and every byte
// it wrote to the terminal.
//
// Usage: raiz_web_native CASE...  Each CASE is a folder holding "keys" (the
// bytes to give the terminal: a line feed is Enter, 0x7f Backspace, 0x04
// Ctrl-D), "how" ("typed" or "pasted") and, where the run has them,
// "args" (the program's arguments, one a line) and "ULTIMA.DAT.before". Written into it: "native.screen" (the 24 rows),
// "native.status", "native.ULTIMA.DAT" (where the run left one) and
// "native.raw".
//
// Typed, the keys go in a line at a time (up to a line end or a Ctrl-D),
// each once the program has read the last and waits again; pasted, all at
// once. Then, while the program still waits, Ctrl-D ends its input (twice at
// most). The page's test gives the page the same keys the same way.

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/files.hpp"
#include "support/shell.hpp"
#include "support/tmux.hpp"
#include "support/wait.hpp"

namespace {

std::string hex_words(const std::string& bytes)
{
    std::string words;
    char word[4];
    for (unsigned char c : bytes) {
        snprintf(word, sizeof word, "%02x", c);
        words += " ";
        words += word;
    }
    return words;
}

// The terminal gets the bytes as keys: a line feed as Enter (a carriage
// return, which the terminal makes a line feed), the others as they are.
void send_bytes(const Pane& pane, std::string bytes)
{
    for (char& c : bytes)
        if (c == '\n')
            c = '\r';
    // Long texts in pieces, so that no command line is too long.
    for (size_t at = 0; at < bytes.size(); at += 1000)
        shell(pane.tmux + " send-keys -t " + pane.target + " -H" + hex_words(bytes.substr(at, 1000)));
}

// A paste, as the page's terminal gives it: each line end, CR LF or LF,
// becomes one carriage return.
void paste(const Pane& pane, const std::string& text)
{
    std::string typed;
    for (size_t i = 0; i < text.size(); i++) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        typed += text[i] == '\n' ? '\r' : text[i];
    }
    std::string buffer = pane.dir + "/paste";
    write_file(buffer, typed);
    shell(pane.tmux + " load-buffer -b raiz " + shell_quoted(buffer) + " \\; paste-buffer -r -d -b raiz -t " +
          pane.target);
}

bool exited(const Pane& pane)
{
    std::string status = pane.dir + "/status";
    return file_exists(status) && !read_file(status).empty();
}

// A file of /proc, or nothing once the process is gone.
std::string proc_text(const std::string& path)
{
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return "";
    std::string text;
    while (read_some(fd, text)) {
    }
    close(fd);
    return text;
}

// The program's process: the pane's shell's only child.
std::string program_pid(const Pane& pane)
{
    std::string shell_pid = shell(pane.tmux + " display-message -p -t " + pane.target + " '#{pane_pid}'");
    while (!shell_pid.empty() && shell_pid.back() == '\n')
        shell_pid.pop_back();
    std::string children = proc_text("/proc/" + shell_pid + "/task/" + shell_pid + "/children");
    std::istringstream words(children);
    std::string pid;
    words >> pid;
    return pid;
}

// True while the program is blocked in a read of its standard input
// (system call 0 on descriptor 0).
bool in_read(const std::string& pid)
{
    return !pid.empty() && proc_text("/proc/" + pid + "/syscall").rfind("0 0x0 ", 0) == 0;
}

// How many read calls the program has made, and the bytes they gave; a read
// still blocked is not counted yet.
struct Reads {
    long calls = 0;
    long bytes = 0;
};

Reads reads_of(const std::string& pid)
{
    Reads r;
    std::istringstream io(proc_text("/proc/" + pid + "/io"));
    std::string name;
    long value = 0;
    while (io >> name >> value) {
        if (name == "syscr:")
            r.calls = value;
        else if (name == "rchar:")
            r.bytes = value;
    }
    return r;
}

// Waits until the program has ended, or waits for input again after reading
// what was sent since before: at least one more read, and at least the bytes
// sent (fewer only where the terminal dropped some: then once they stop
// coming). True when it waits.
bool settle(const Pane& pane, const std::string& pid, const Reads& before, long sent)
{
    Reads last = reads_of(pid);
    int still = 0;
    bool waiting = false;
    wait_until([&] {
        if (exited(pane))
            return true;
        usleep(5000);
        Reads now = reads_of(pid);
        still = now.bytes == last.bytes ? still + 1 : 0;
        last = now;
        waiting = in_read(pid) && now.calls > before.calls &&
                  (now.bytes - before.bytes >= sent || still >= 100);
        return waiting;
    });
    return waiting && !exited(pane);
}

// Gives the program the bytes; then as settle.
bool give(const Pane& pane, const std::string& pid, const std::string& bytes, bool pasted)
{
    Reads before = reads_of(pid);
    if (pasted)
        paste(pane, bytes);
    else
        send_bytes(pane, bytes);
    // What the reads will give: the keys up to the last line end, Backspace
    // taking back a byte and Ctrl-D giving none. Keys without a line end give
    // the program nothing to read yet.
    size_t last = bytes.find_last_of("\n\r\x04");
    if (last == std::string::npos)
        return true;
    long sent = 0;
    for (size_t i = 0; i <= last; i++)
        sent += bytes[i] == '\x7f' ? -1 : bytes[i] == '\x04' ? 0 : 1;
    return settle(pane, pid, before, sent < 0 ? 0 : sent);
}

// What tmux recorded, once it has stopped growing.
std::string recording(const Pane& pane)
{
    std::string path = pane.dir + "/raw";
    std::string last = read_file(path);
    for (;;) {
        usleep(200000);
        std::string now = read_file(path);
        if (now.size() == last.size())
            return now;
        last = now;
    }
}

void run_case(const std::string& dir, int number)
{
    std::string keys = read_file(dir + "/keys");
    bool pasted = read_file(dir + "/how").rfind("pasted", 0) == 0;
    std::string command = program_words();
    if (file_exists(dir + "/args"))
        for (const std::string& word : lines_of(read_file(dir + "/args")))
            command += " " + shell_quoted(word);
    Pane pane = pane_start("web" + std::to_string(number), started_after_go(command));
    if (file_exists(dir + "/ULTIMA.DAT.before"))
        write_file(pane.dir + "/ULTIMA.DAT", read_file(dir + "/ULTIMA.DAT.before"));
    pane_record(pane);
    go(pane);
    std::string pid;
    wait_until([&] {
        pid = program_pid(pane);
        return exited(pane) || in_read(pid);
    });
    bool waiting = !exited(pane);
    if (pasted) {
        if (waiting && !keys.empty())
            waiting = give(pane, pid, keys, true);
    } else {
        size_t at = 0;
        while (at < keys.size() && waiting) {
            size_t end = keys.find_first_of("\n\r\x04", at);
            end = end == std::string::npos ? keys.size() : end + 1;
            waiting = give(pane, pid, keys.substr(at, end - at), false);
            at = end;
        }
    }
    for (int i = 0; i < 2 && waiting; i++)
        waiting = give(pane, pid, "\x04", false);
    int status = wait_for_exit(pane);
    std::string raw = recording(pane);
    std::string screen;
    for (const std::string& row : pane_screen(pane))
        screen += row + "\n";
    write_file(dir + "/native.screen", screen);
    write_file(dir + "/native.status", std::to_string(status) + "\n");
    std::string file = pane.dir + "/ULTIMA.DAT";
    if (file_exists(file))
        write_file(dir + "/native.ULTIMA.DAT", read_file(file));
    write_file(dir + "/native.raw", raw);
    pane_stop(pane);
}

} // namespace

int main(int argc, char** argv)
{
    if (!tmux_present()) {
        fprintf(stderr, "raiz_web_native: tmux is not installed\n");
        return 1;
    }
    std::vector<std::string> cases(argv + 1, argv + argc);
    // A few panes at once, each on a tmux server of its own.
    const size_t at_once = 6;
    for (size_t first = 0; first < cases.size(); first += at_once) {
        std::vector<std::thread> runs;
        for (size_t i = first; i < cases.size() && i < first + at_once; i++)
            runs.emplace_back(run_case, cases[i], static_cast<int>(i));
        for (std::thread& run : runs)
            run.join();
    }
    return 0;
}
