// The coefficient file: replaced by a rename only where that keeps what the
// user had, written in place elsewhere, its earlier bytes put back when a
// write over them fails, and never left half written or beside itself by a
// signal from outside.

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <grp.h>
#include <optional>
#include <poll.h>
#include <pwd.h>
#include <random>
#include <thread>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "platform/outfile.hpp"
#include "text/file.hpp"
#include "support/build.hpp"
#include "support/child.hpp"
#include "support/files.hpp"
#include "support/program.hpp"
#include "support/real_literal.hpp"
#include "support/shell.hpp"
#include "support/whole_run.hpp"

namespace {

// The descriptor whose close the test program's close() reports failed.
int failing_close = -1;

} // namespace

// close(2) for the whole test program: the system's own, except that the
// descriptor failing_close names is closed and then reported failed, as a
// file system that reports a write's error only at the close (NFS) does.
extern "C" int close(int fd)
{
    static const auto system_close = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "close"));
    int closed = system_close(fd);
    if (closed == 0 && fd == failing_close) {
        failing_close = -1;
        errno = EIO;
        return -1;
    }
    return closed;
}

namespace {

// Equal bytes; on a difference, the lengths and where they part rather than
// texts of many kilobytes.
testing::AssertionResult same_bytes(const std::string& got, const std::string& want)
{
    if (got == want)
        return testing::AssertionSuccess();
    size_t at = 0;
    while (at < got.size() && at < want.size() && got[at] == want[at])
        at++;
    return testing::AssertionFailure() << got.size() << " bytes where " << want.size()
                                       << " were wanted, parting at byte " << at << ": \""
                                       << got.substr(at, 40) << "\" for \"" << want.substr(at, 40)
                                       << "\"";
}

// 1, -1 and zeros: 8193 bytes of text, more than a page and more than a
// file size limit of 100 or 2000 bytes.
constexpr int long_degree = 4095;

std::vector<std::string> long_texts()
{
    return texts_of({{"1", "-1"}, zeros(long_degree - 1)});
}

std::string long_input()
{
    return std::to_string(long_degree) + "\n1\n-1\n" + repeat("0\n", long_degree - 1);
}

// The run of that input, trimmed to z - 1, time text left empty.
std::string long_out()
{
    return echo_text(long_degree, listing_of(long_texts())) + status_line + "\r" + root_at_one;
}

std::string long_err()
{
    return degree_prompt() + coefficient_prompts(long_degree);
}

// The long polynomial, element i the coefficient of z^i.
std::vector<Complex> long_coefficients()
{
    std::vector<Complex> coef(long_degree + 1, Complex{0_r, 0_r});
    coef[long_degree] = Complex{1_r, 0_r};
    coef[long_degree - 1] = Complex{-1_r, 0_r};
    return coef;
}

// A user and the user's group.
struct Ids {
    uid_t uid;
    gid_t gid;
};

// Nobody's ids, where the password file names nobody.
std::optional<Ids> nobody_ids()
{
    passwd* pw = getpwnam("nobody");
    if (pw == nullptr)
        return std::nullopt;
    return Ids{pw->pw_uid, pw->pw_gid};
}

// Root gives its ids up for the user's; in a child, which ends on failure.
void become(const Ids& user)
{
    if (setgroups(0, nullptr) != 0 || setgid(user.gid) != 0 || setuid(user.uid) != 0)
        _exit(125);
}

// poly_save of the long polynomial in a child, under a file size limit
// when one is given, as the given user: its result.
int save_in_child(const std::string& path, rlim_t limit, std::optional<Ids> user = std::nullopt)
{
    ChildResult r = run_in_child([&path, limit, user] {
        if (user)
            become(*user);
        if (limit != 0) {
            rlimit lim = {limit, limit};
            setrlimit(RLIMIT_FSIZE, &lim);
        }
        outfile_setup();
        std::vector<Complex> coef = long_coefficients();
        _exit(poly_save(path.c_str(), {long_degree, coef.data()}, 4));
    });
    return r.status;
}

// A name for which the file beside it would pass the longest name a
// directory takes.
const std::string long_name(250, 'u');
const std::string target_of_3000(3000, 'x');
const std::string target_of_10000(10000, 'y');

using Entries = std::vector<std::pair<std::string, std::string>>;

struct SaveRow {
    const char* name;
    std::function<void(const std::string& dir)> prepare;
    rlim_t limit; // 0: none
    int result;
    Entries after; // every name the directory then holds, and its bytes
    std::string file = "ULTIMA.DAT";
};

void earlier_at(const std::string& dir, const std::string& bytes)
{
    write_file(dir + "/ULTIMA.DAT", bytes);
}

std::function<void(const std::string&)> link_to(const std::string& target_bytes)
{
    return [target_bytes](const std::string& dir) {
        write_file(dir + "/target", target_bytes);
        if (symlink("target", (dir + "/ULTIMA.DAT").c_str()) != 0)
            abort();
    };
}

void second_name(const std::string& dir)
{
    earlier_at(dir, earlier_file);
    if (link((dir + "/ULTIMA.DAT").c_str(), (dir + "/second").c_str()) != 0)
        abort();
}

// The directory holds these names and no other, each with its bytes.
void expect_entries(const std::string& dir, const Entries& after, const char* row)
{
    std::vector<std::string> names;
    for (const auto& [name, bytes] : after) {
        names.push_back(name);
        EXPECT_TRUE(same_bytes(read_file(dir + "/" + name), bytes)) << row << ": " << name;
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(dir_entries(dir), names) << row;
}

// poly_save's result and what it leaves: the text whole, or every file as
// it was.
TEST(OutFile, SaveWholeOrNotAtAll)
{
    const std::string text = file_of(long_texts());
    const SaveRow rows[] = {
        {"new file, all written", nullptr, 0, 1, {{"ULTIMA.DAT", text}}},
        {"new file, a write fails", nullptr, 100, 0, {}},
        {"own file, all written", [](const std::string& d) { earlier_at(d, earlier_file); }, 0, 1,
         {{"ULTIMA.DAT", text}}},
        {"own file, a write fails", [](const std::string& d) { earlier_at(d, earlier_file); }, 100, 0,
         {{"ULTIMA.DAT", earlier_file}}},
        {"through a link, all written over a longer file", link_to(target_of_10000), 0, 1,
         {{"ULTIMA.DAT", text}, {"target", text}}},
        {"through a link, a write fails", link_to(earlier_file), 100, 0,
         {{"ULTIMA.DAT", earlier_file}, {"target", earlier_file}}},
        {"through a link, a write fails past a shorter file's end", link_to(target_of_3000), 5000,
         0, {{"ULTIMA.DAT", target_of_3000}, {"target", target_of_3000}}},
        {"through a link, a write fails within a longer file", link_to(target_of_3000), 2000, 0,
         {{"ULTIMA.DAT", target_of_3000}, {"target", target_of_3000}}},
        {"a second name, all written", second_name, 0, 1, {{"ULTIMA.DAT", text}, {"second", text}}},
        {"a second name, a write fails", second_name, 100, 0,
         {{"ULTIMA.DAT", earlier_file}, {"second", earlier_file}}},
        {"no room for the name beside it, all written", nullptr, 0, 1, {{long_name, text}}, long_name},
        {"no room for the name beside it, a write fails", nullptr, 100, 0, {}, long_name},
    };
    for (const SaveRow& r : rows) {
        std::string dir = make_temp_dir("raiz-outfile");
        if (r.prepare)
            r.prepare(dir);
        EXPECT_EQ(save_in_child(dir + "/" + r.file, r.limit), r.result) << r.name;
        expect_entries(dir, r.after, r.name);
        remove_tree(dir);
    }
}

// A file the user may write but not read is written over without its
// earlier bytes kept: a failed write leaves as much of the text as was
// written, as when it is emptied first.
TEST(OutFile, SaveOverAFileThatCannotBeRead)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to save as another user";
    std::optional<Ids> nobody = nobody_ids();
    ASSERT_TRUE(nobody.has_value());
    const std::string text = file_of(long_texts());
    struct Row {
        const char* name;
        rlim_t limit;
        int result;
        std::string want;
    } rows[] = {
        {"all written", 0, 1, text},
        {"a write fails", 100, 0, text.substr(0, 100)},
    };
    for (const Row& r : rows) {
        std::string dir = make_temp_dir("raiz-outfile");
        std::string path = dir + "/ULTIMA.DAT";
        earlier_at(dir, earlier_file);
        ASSERT_EQ(chmod(path.c_str(), 0622), 0);
        ASSERT_EQ(chmod(dir.c_str(), 0755), 0);
        EXPECT_EQ(save_in_child(path, r.limit, nobody), r.result) << r.name;
        EXPECT_TRUE(same_bytes(read_file(path), r.want)) << r.name;
        EXPECT_EQ(dir_entries(dir), std::vector<std::string>{"ULTIMA.DAT"}) << r.name;
        remove_tree(dir);
    }
}

// Who made the run, or the other of nobody and root.
enum class Who { runner, other };

struct UserRow {
    const char* name;
    bool as_nobody; // else as root
    mode_t dir_mode;
    Who owner;
    Who group;
    mode_t mode;
    bool second_name;
    bool replaced; // the new text, else the earlier one stays
    bool same_file;
};

// A copy of the program in a directory that another user may reach: the
// build may sit where only its owner can (a private checkout).
std::string program_for_others(const std::string& bin_dir)
{
    std::string program = bin_dir + "/raiz";
    if (chmod(bin_dir.c_str(), 0755) != 0 || !std::filesystem::copy_file(RAIZ_BINARY, program))
        abort();
    return program;
}

// The earlier file has the owner, the group and the mode the user set up,
// and keeps them; it is written in place or replaced whole by a new file.
TEST(OutFile, KeepsWhatTheUserHad)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to run the program as another user and to give files away";
    std::optional<Ids> found = nobody_ids();
    ASSERT_TRUE(found.has_value());
    const Ids nobody = *found;
    const Ids root = {0, 0};
    const UserRow rows[] = {
        {"own file in a directory the user may not write", true, 0555, Who::runner, Who::runner,
         0644, false, true, true},
        {"another user's 0666 file in a sticky directory", true, 01777, Who::other, Who::other,
         0666, false, true, true},
        {"another user's 0666 file in an open directory", true, 0777, Who::other, Who::other, 0666,
         false, true, true},
        {"another user's read-only file", true, 0777, Who::other, Who::other, 0444, false, false,
         true},
        {"another user's file the user may write but not read", true, 0777, Who::other, Who::other,
         0622, false, true, true},
        {"own file with a second name", true, 0777, Who::runner, Who::runner, 0644, true, true,
         true},
        {"own file of a group the user is not in", true, 0777, Who::runner, Who::other, 0664,
         false, true, true},
        {"own read-only file", true, 0777, Who::runner, Who::runner, 0444, false, false, true},
        {"own file", true, 0777, Who::runner, Who::runner, 0640, false, true, false},
        {"root's file of another group", false, 0700, Who::runner, Who::other, 0640, false, true,
         false},
        {"another user's file, run by root", false, 0700, Who::other, Who::other, 0644, false, true,
         true},
    };
    std::string bin_dir = make_temp_dir("raiz-bin");
    std::string program = program_for_others(bin_dir);
    for (const UserRow& r : rows) {
        Ids runner = r.as_nobody ? nobody : root;
        Ids other = r.as_nobody ? root : nobody;
        uid_t owner = (r.owner == Who::runner ? runner : other).uid;
        gid_t group = (r.group == Who::runner ? runner : other).gid;
        std::string dir = make_temp_dir("raiz-outfile");
        std::string path = dir + "/ULTIMA.DAT";
        earlier_at(dir, earlier_file);
        ASSERT_EQ(chown(path.c_str(), owner, group), 0) << r.name;
        ASSERT_EQ(chmod(path.c_str(), r.mode), 0) << r.name;
        if (r.second_name) {
            ASSERT_EQ(link(path.c_str(), (dir + "/second").c_str()), 0) << r.name;
        }
        ASSERT_EQ(chmod(dir.c_str(), r.dir_mode), 0) << r.name;
        struct stat before;
        ASSERT_EQ(stat(path.c_str(), &before), 0) << r.name;

        RunSetup setup;
        setup.dir = dir;
        setup.binary = program.c_str();
        setup.before_exec = [runner] { become(runner); };
        const std::string& want = r.replaced ? quadratic_file : earlier_file;
        SCOPED_TRACE(r.name);
        expect_run(quadratic_input, std::nullopt, quadratic_out, quadratic_err, 0, want, setup);
        struct stat after;
        ASSERT_EQ(stat(path.c_str(), &after), 0);
        EXPECT_EQ(after.st_uid, owner);
        EXPECT_EQ(after.st_gid, group);
        EXPECT_EQ(after.st_mode & 07777, r.mode);
        EXPECT_EQ(after.st_ino == before.st_ino, r.same_file);
        if (r.second_name) {
            EXPECT_TRUE(same_bytes(read_file(dir + "/second"), want));
        }
        remove_tree(dir);
    }
    remove_tree(bin_dir);
}

// A tmpfs of its own at a new directory; empty when none may be mounted.
std::string mount_tmpfs(const char* options, std::string& why_not)
{
    std::string dir = make_temp_dir("raiz-tmpfs");
    if (mount("raiz-test", dir.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options) != 0) {
        why_not = strerror(errno);
        remove_tree(dir);
        return "";
    }
    return dir;
}

void unmount_tmpfs(const std::string& dir)
{
    umount2(dir.c_str(), MNT_DETACH);
    remove_tree(dir);
}

// Takes every inode left.
void fill_inodes(const std::string& dir)
{
    for (int i = 0;; i++) {
        int fd = open((dir + "/filler" + std::to_string(i)).c_str(), O_WRONLY | O_CREAT, 0600);
        if (fd < 0)
            break;
        close(fd);
    }
}

// Where the tmpfs stands to the run.
enum class Place {
    file_on_it,        // ULTIMA.DAT on the tmpfs
    link_to_it,        // ULTIMA.DAT a link to a file on the tmpfs
    second_name_on_it, // ULTIMA.DAT on the tmpfs with a second name there
    nothing_on_it,     // no earlier file; the run on the tmpfs
};

struct TmpfsRow {
    const char* name;
    const char* options;
    Place place;
    bool no_inode_left;
    bool long_run; // else the quadratic
    std::optional<std::string> want; // what the file (through the link, its target) then holds
};

// A file system out of room: a file that can be written is, one that
// cannot stays as it was, and the run's streams are the same as ever.
TEST(OutFile, FullFileSystem)
{
    const TmpfsRow rows[] = {
        {"no inode for the file beside it", "nr_inodes=8", Place::file_on_it, true, false,
         quadratic_file},
        {"full, through a link", "size=4k", Place::link_to_it, false, true, earlier_file},
        {"full, a second name", "size=4k", Place::second_name_on_it, false, true, earlier_file},
        {"full, own file", "size=4k", Place::file_on_it, false, true, earlier_file},
        {"full, no earlier file", "size=4k", Place::nothing_on_it, false, true, std::nullopt},
    };
    for (const TmpfsRow& r : rows) {
        SCOPED_TRACE(r.name);
        std::string why_not;
        std::string fs = mount_tmpfs(r.options, why_not);
        if (fs.empty())
            GTEST_SKIP() << "a tmpfs cannot be mounted here: " << why_not;
        // The run's directory: the tmpfs, or one beside it for a link.
        std::string dir = r.place == Place::link_to_it ? make_temp_dir("raiz-outfile") : fs;
        std::string file = r.place == Place::link_to_it ? fs + "/target" : fs + "/ULTIMA.DAT";
        if (r.place != Place::nothing_on_it)
            write_file(file, earlier_file);
        // Not fatal: the tmpfs is unmounted below.
        if (r.place == Place::link_to_it) {
            EXPECT_EQ(symlink(file.c_str(), (dir + "/ULTIMA.DAT").c_str()), 0);
        }
        if (r.place == Place::second_name_on_it) {
            EXPECT_EQ(link(file.c_str(), (fs + "/second").c_str()), 0);
        }
        if (r.no_inode_left)
            fill_inodes(fs);
        struct stat before = {};
        stat(file.c_str(), &before);

        RunSetup setup;
        setup.dir = dir;
        RunResult run = r.long_run ? run_program(long_input(), std::nullopt, setup)
                                   : run_program(quadratic_input, std::nullopt, setup);
        bool bad_time = false;
        EXPECT_EQ(mask_time(run.out, bad_time), r.long_run ? long_out() : quadratic_out);
        EXPECT_FALSE(bad_time);
        EXPECT_EQ(run.err, r.long_run ? long_err() : quadratic_err);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(file_exists(file), r.want.has_value());
        if (r.want) {
            EXPECT_TRUE(same_bytes(read_file(file), *r.want));
        }
        if (r.place == Place::second_name_on_it) {
            EXPECT_TRUE(same_bytes(read_file(fs + "/second"), *r.want));
        }
        struct stat after = {};
        if (r.no_inode_left && stat(file.c_str(), &after) == 0) {
            EXPECT_EQ(after.st_ino, before.st_ino) << "written in place";
        }
        if (dir != fs)
            remove_tree(dir);
        unmount_tmpfs(fs);
    }
}

// The largest degree with a long text for every coefficient: 491,520 bytes
// of file, written in several blocks.
constexpr int signal_degree = 32767;

std::string signal_file()
{
    return file_of(std::vector<std::string>(signal_degree + 1, "0.3333+0.2857i"));
}

std::string signal_input()
{
    return std::to_string(signal_degree) + "\n" + repeat("1/3+2/7i\n", signal_degree + 1);
}

// What a signalled run leaves.
struct Signalled {
    int status;       // the exit status, or 128 + the signal that ended the run
    long signal_us;   // from the start to the signal
    bool stopped;     // the signal stopped it, and entries and file were taken then
    std::vector<std::string> entries;
    std::string file; // ULTIMA.DAT, through a link its target
};

// When to signal: on the first event of an inotify descriptor, or after a
// delay.
struct Trigger {
    int inotify = -1;
    int delay_us = 0;
};

long micro_seconds_since(const timespec& start)
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (now.tv_sec - start.tv_sec) * 1000000L + (now.tv_nsec - start.tv_nsec) / 1000;
}

void wait_for(const Trigger& when)
{
    if (when.inotify < 0) {
        usleep(static_cast<useconds_t>(when.delay_us));
        return;
    }
    pollfd pfd = {when.inotify, POLLIN, 0};
    poll(&pfd, 1, 20000);
}

// Runs the program in dir with its input from a file, in a process group
// of its own (so that a stop is not dropped), the signals it is sent at
// their defaults and no core file, and sends sig once the trigger fires.
// Its standard output is a pipe that is not read: after the file, the
// listing fills it and the run waits there, so that the signal always
// finds it. A stopped run is looked at, then let go and ended.
Signalled run_signalled(const std::string& dir, const std::string& input, int sig,
                        const Trigger& when)
{
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0)
        abort();
    timespec start;
    clock_gettime(CLOCK_MONOTONIC, &start);
    pid_t pid = fork();
    if (pid == 0) {
        setpgid(0, 0);
        signals_at_defaults();
        rlimit no_core = {0, 0};
        setrlimit(RLIMIT_CORE, &no_core);
        int in = open(input.c_str(), O_RDONLY);
        int null = open("/dev/null", O_WRONLY);
        if (in < 0 || null < 0 || dup2(in, 0) < 0 || dup2(out[1], 1) < 0 || dup2(null, 2) < 0 ||
            chdir(dir.c_str()) != 0)
            _exit(126);
        exec_program(RAIZ_BINARY);
        _exit(127);
    }
    close(out[1]);
    wait_for(when);
    kill(pid, sig);
    Signalled result = {-1, micro_seconds_since(start), false, {}, ""};
    int wstatus = 0;
    waitpid(pid, &wstatus, WUNTRACED);
    result.stopped = WIFSTOPPED(wstatus);
    result.entries = dir_entries(dir);
    result.file = read_file(dir + "/ULTIMA.DAT");
    if (result.stopped) {
        kill(pid, SIGKILL);
        waitpid(pid, &wstatus, 0);
    }
    close(out[0]);
    result.status = WIFSIGNALED(wstatus) ? 128 + WTERMSIG(wstatus) : WEXITSTATUS(wstatus);
    return result;
}

enum class Way {
    beside,   // an earlier file of the user's, replaced by the one beside it
    new_file, // no earlier file
    over,     // a link to a file, written over
};

struct SignalRow {
    const char* name;
    int sig;
    Way way;
};

// A signal that comes while the file is written takes effect once it is
// whole: no file beside it is left, and no file half written over. Every
// signal whose default ends or stops the program is held, whoever sends it.
TEST(OutFile, SignalWhileWriting)
{
    const SignalRow rows[] = {
        {"interrupt, beside", SIGINT, Way::beside},
        {"quit, beside", SIGQUIT, Way::beside},
        {"terminate, beside", SIGTERM, Way::beside},
        {"hang-up, beside", SIGHUP, Way::beside},
        {"stop, beside", SIGTSTP, Way::beside},
        {"terminate, new file", SIGTERM, Way::new_file},
        {"interrupt, over", SIGINT, Way::over},
        {"terminate, over", SIGTERM, Way::over},
        {"hang-up, over", SIGHUP, Way::over},
        {"stop, over", SIGTSTP, Way::over},
        {"user signal 1, beside", SIGUSR1, Way::beside},
        {"user signal 2, over", SIGUSR2, Way::over},
        {"alarm, beside", SIGALRM, Way::beside},
        {"alarm, over", SIGALRM, Way::over},
        {"CPU time limit, beside", SIGXCPU, Way::beside},
        {"CPU time limit, over", SIGXCPU, Way::over},
        {"CPU time limit, new file", SIGXCPU, Way::new_file},
        {"virtual timer, beside", SIGVTALRM, Way::beside},
        {"profiling timer, over", SIGPROF, Way::over},
        {"abort sent, beside", SIGABRT, Way::beside},
        {"broken pipe sent, beside", SIGPIPE, Way::beside},
        {"I/O possible, beside", SIGIO, Way::beside},
        {"power failure, over", SIGPWR, Way::over},
        {"first real-time signal, beside", SIGRTMIN, Way::beside},
        {"terminal input, stop, beside", SIGTTIN, Way::beside},
        {"terminal output, stop, over", SIGTTOU, Way::over},
    };
    std::string input_dir = make_temp_dir("raiz-input");
    std::string input = input_dir + "/input";
    write_file(input, signal_input());
    const std::string whole = signal_file();
    for (const SignalRow& r : rows) {
        SCOPED_TRACE(r.name);
        std::string dir = make_temp_dir("raiz-outfile");
        std::vector<std::string> want_entries = {"ULTIMA.DAT"};
        Trigger when;
        when.inotify = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
        ASSERT_GE(when.inotify, 0);
        if (r.way == Way::over) {
            write_file(dir + "/target", earlier_file);
            ASSERT_EQ(symlink("target", (dir + "/ULTIMA.DAT").c_str()), 0);
            want_entries = {"ULTIMA.DAT", "target"};
            // The first block written over the target.
            ASSERT_GE(inotify_add_watch(when.inotify, (dir + "/target").c_str(), IN_MODIFY), 0);
        } else {
            if (r.way == Way::beside)
                earlier_at(dir, earlier_file);
            // The file beside the name, the only one the run makes there.
            ASSERT_GE(inotify_add_watch(when.inotify, dir.c_str(), IN_CREATE), 0);
        }
        Signalled run = run_signalled(dir, input, r.sig, when);
        close(when.inotify);
        bool stops = r.sig == SIGTSTP || r.sig == SIGTTIN || r.sig == SIGTTOU;
        EXPECT_EQ(run.stopped, stops);
        if (!stops) {
            EXPECT_EQ(run.status, 128 + r.sig);
        }
        EXPECT_EQ(run.entries, want_entries);
        EXPECT_TRUE(same_bytes(run.file, whole));
        remove_tree(dir);
    }
    remove_tree(input_dir);
}

// Signals at random moments of many runs, with and without an earlier file:
// never a file beside the name afterwards, and ULTIMA.DAT either as it was
// or whole.
TEST(OutFile, SignalsAtRandomMoments)
{
    std::string input_dir = make_temp_dir("raiz-input");
    std::string input = input_dir + "/input";
    write_file(input, signal_input());
    const std::string whole = signal_file();
    // 2 to 30 ms after the start, or up to a little past the rename where
    // a slower build gets there later.
    std::string probe = make_temp_dir("raiz-outfile");
    Trigger renamed;
    renamed.inotify = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    ASSERT_GE(inotify_add_watch(renamed.inotify, probe.c_str(), IN_MOVED_TO), 0);
    long rename_us = run_signalled(probe, input, SIGKILL, renamed).signal_us;
    close(renamed.inotify);
    remove_tree(probe);
    const int signals[] = {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGUSR1, SIGALRM, SIGXCPU, SIGRTMIN};
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> delay_us(
        2000, static_cast<int>(std::max(30000L, rename_us + rename_us / 4)));
    for (int i = 0; i < 80; i++) {
        int sig = signals[i % std::size(signals)];
        bool earlier = i / std::size(signals) % 2 == 0;
        int delay = delay_us(random);
        SCOPED_TRACE("run " + std::to_string(i) + ", signal " + std::to_string(sig) + " after " +
                     std::to_string(delay) + " us" + (earlier ? ", earlier file" : ""));
        std::string dir = make_temp_dir("raiz-outfile");
        if (earlier)
            earlier_at(dir, earlier_file);
        Trigger when;
        when.delay_us = delay;
        Signalled run = run_signalled(dir, input, sig, when);
        EXPECT_EQ(run.status, 128 + sig);
        std::vector<std::string> entries = run.entries;
        if (entries.empty()) {
            EXPECT_FALSE(earlier) << "the earlier file is gone";
        } else {
            EXPECT_EQ(entries, std::vector<std::string>{"ULTIMA.DAT"});
            EXPECT_TRUE(run.file == whole || (earlier && run.file == earlier_file))
                << run.file.size() << " bytes";
        }
        remove_tree(dir);
    }
    remove_tree(input_dir);
}

// How ULTIMA.DAT reaches one file from two working directories, each of
// which holds a name of it.
enum class Shared { symlink, hard_link };

// Two directories whose ULTIMA.DAT is one file, dir/target, holding the
// earlier text.
void share_target(const std::string& dir, Shared how)
{
    write_file(dir + "/target", earlier_file);
    for (const char* run : {"/a", "/b"}) {
        std::string name = dir + run + "/ULTIMA.DAT";
        if (mkdir((dir + run).c_str(), 0755) != 0)
            abort();
        int made = how == Shared::symlink ? symlink("../target", name.c_str())
                                          : link((dir + "/target").c_str(), name.c_str());
        if (made != 0)
            abort();
    }
}

// Starts the program in dir with its input from a file, its standard output
// the given descriptor and its prompts thrown away; its pid.
pid_t start_with_output(const std::string& dir, const std::string& input, int out)
{
    pid_t pid = fork();
    if (pid == 0) {
        signals_at_defaults();
        int in = open(input.c_str(), O_RDONLY);
        int null = open("/dev/null", O_WRONLY);
        if (in < 0 || null < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(null, 2) < 0 ||
            chdir(dir.c_str()) != 0)
            _exit(126);
        exec_program(RAIZ_BINARY);
        _exit(127);
    }
    return pid;
}

// Two runs at once write one file in place: the one that comes second
// waits for the first to finish, so the file ends as one whole text, the
// second's. The first is stopped after its first block, with the second
// started meanwhile and given time to write all of its text. The first's
// output is a pipe that is not read, so that it waits there after its file
// rather than ending before the stop finds it.
TEST(OutFile, RunsWritingOneFileInPlaceTakeTurns)
{
    std::string input_dir = make_temp_dir("raiz-input");
    std::string input = input_dir + "/input";
    write_file(input, signal_input());
    for (Shared how : {Shared::symlink, Shared::hard_link}) {
        SCOPED_TRACE(how == Shared::symlink ? "symlink" : "hard link");
        std::string dir = make_temp_dir("raiz-outfile");
        share_target(dir, how);
        int watch = inotify_init1(IN_CLOEXEC);
        ASSERT_GE(watch, 0);
        ASSERT_GE(inotify_add_watch(watch, (dir + "/target").c_str(), IN_MODIFY), 0);
        int out[2];
        ASSERT_EQ(pipe2(out, O_CLOEXEC), 0);
        pid_t first = start_with_output(dir + "/a", input, out[1]);
        close(out[1]);
        wait_for({watch, 0});
        kill(first, SIGSTOP);
        close(watch);
        int wstatus = 0;
        ASSERT_EQ(waitpid(first, &wstatus, WUNTRACED), first);
        ASSERT_TRUE(WIFSTOPPED(wstatus)) << "status " << std::hex << wstatus;

        RunResult second;
        RunSetup setup;
        setup.dir = dir + "/b";
        std::thread run([&] { second = run_program(quadratic_input, std::nullopt, setup); });
        usleep(300000);
        kill(first, SIGCONT);
        run.join();
        close(out[0]);
        ASSERT_EQ(waitpid(first, &wstatus, 0), first);
        EXPECT_EQ(second.status, 0);
        EXPECT_EQ(second.err, quadratic_err);
        EXPECT_TRUE(same_bytes(read_file(dir + "/target"), quadratic_file));
        remove_tree(dir);
    }
    remove_tree(input_dir);
}

// A lock that another program keeps on the file for seconds is not waited
// out: the file is passed over, as one that cannot be written, and the run
// goes on as ever.
TEST(OutFile, FileLockedForLongIsPassedOver)
{
    std::string dir = make_temp_dir("raiz-outfile");
    share_target(dir, Shared::symlink);
    int fd = open((dir + "/target").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(flock(fd, LOCK_EX), 0);
    RunSetup setup;
    setup.dir = dir + "/a";
    timespec start;
    clock_gettime(CLOCK_MONOTONIC, &start);
    RunResult run = run_program(quadratic_input, std::nullopt, setup);
    long waited_us = micro_seconds_since(start);
    close(fd);
    bool bad_time = false;
    EXPECT_EQ(mask_time(run.out, bad_time), quadratic_out);
    EXPECT_EQ(run.err, quadratic_err);
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(same_bytes(read_file(dir + "/target"), earlier_file));
    // About two seconds: longer than any run's write, short of a hang.
    EXPECT_GE(waited_us, 1500000);
    EXPECT_LT(waited_us, 30000000);
    remove_tree(dir);
}

// The file's ACL as getfacl lists it, without its name.
std::string acl_of(const std::string& path)
{
    return shell("getfacl -cp " + shell_quoted(path) + " 2>&1");
}

// Why ACLs cannot be tried here, or empty when they can.
std::string why_no_acls(const std::string& dir)
{
    std::string probe = dir + "/probe";
    write_file(probe, "");
    std::string said = shell("setfacl -m u:nobody:rw " + shell_quoted(probe) + " 2>&1 || echo failed");
    unlink(probe.c_str());
    if (said.empty())
        return "";
    return "setfacl cannot give a file an ACL here (the acl package, a file system with ACLs): " +
           said;
}

enum class Earlier { none, plain, with_acl, with_attribute };

struct AclRow {
    const char* name;
    bool default_acl; // the directory gives new files an ACL
    Earlier earlier;
};

// An ACL or another extended attribute is part of what the user set up: a
// file that has one is written in place and keeps it. A new file is made as
// any new file in that directory is, with the directory's default ACL; an
// earlier file without one is written in place rather than replaced by a
// new file that would bring the directory's.
TEST(OutFile, AclsAndExtendedAttributes)
{
    const AclRow rows[] = {
        {"own file with an ACL", false, Earlier::with_acl},
        {"own file with a user attribute", false, Earlier::with_attribute},
        {"no earlier file, a directory's default ACL", true, Earlier::none},
        {"a plain earlier file, a directory's default ACL", true, Earlier::plain},
        {"own file with an ACL, a directory's default ACL", true, Earlier::with_acl},
    };
    for (const AclRow& r : rows) {
        SCOPED_TRACE(r.name);
        std::string dir = make_temp_dir("raiz-outfile");
        std::string why = why_no_acls(dir);
        if (!why.empty()) {
            remove_tree(dir);
            GTEST_SKIP() << why;
        }
        std::string path = dir + "/ULTIMA.DAT";
        if (r.earlier != Earlier::none) {
            earlier_at(dir, earlier_file);
            ASSERT_EQ(chmod(path.c_str(), 0640), 0);
        }
        if (r.earlier == Earlier::with_acl) {
            ASSERT_EQ(shell("setfacl -m u:nobody:rw " + shell_quoted(path) + " 2>&1"), "");
        }
        if (r.earlier == Earlier::with_attribute &&
            setxattr(path.c_str(), "user.raiz", "kept", 4, 0) != 0) {
            RecordProperty("skipped_row", std::string(r.name) + ": no user attributes here");
            remove_tree(dir);
            continue;
        }
        if (r.default_acl) {
            ASSERT_EQ(shell("setfacl -d -m u:nobody:rw " + shell_quoted(dir) + " 2>&1"), "");
        }
        struct stat before = {};
        stat(path.c_str(), &before);
        std::string acl_before = acl_of(path);
        RunSetup setup;
        setup.dir = dir;
        expect_run(quadratic_input, std::nullopt, quadratic_out, quadratic_err, 0, quadratic_file,
                   setup);
        struct stat after;
        ASSERT_EQ(stat(path.c_str(), &after), 0);
        if (r.earlier == Earlier::none) {
            // What the directory gives a file made there now.
            std::string touched = dir + "/touched";
            int fd = open(touched.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
            ASSERT_GE(fd, 0);
            close(fd);
            struct stat made;
            ASSERT_EQ(stat(touched.c_str(), &made), 0);
            EXPECT_EQ(after.st_mode & 07777, made.st_mode & 07777);
            EXPECT_EQ(acl_of(path), acl_of(touched));
        } else {
            EXPECT_EQ(after.st_ino, before.st_ino) << "written in place";
            EXPECT_EQ(after.st_mode & 07777, before.st_mode & 07777);
            EXPECT_EQ(acl_of(path), acl_before);
        }
        if (r.earlier == Earlier::with_attribute) {
            char value[8] = {};
            EXPECT_EQ(getxattr(path.c_str(), "user.raiz", value, sizeof value), 4);
            EXPECT_STREQ(value, "kept");
        }
        remove_tree(dir);
    }
}

// A close that fails after the last write: a file beside the name is
// removed and the earlier file stays; a file written in place keeps the
// text, which nothing can take back once the file is closed.
TEST(OutFile, CloseThatFails)
{
    const std::string text = file_of(long_texts());
    const SaveRow rows[] = {
        {"own file, replaced beside", [](const std::string& d) { earlier_at(d, earlier_file); }, 0,
         0, {{"ULTIMA.DAT", earlier_file}}},
        {"no earlier file", nullptr, 0, 0, {}},
        {"through a link, written in place", link_to(earlier_file), 0, 0,
         {{"ULTIMA.DAT", text}, {"target", text}}},
    };
    for (const SaveRow& r : rows) {
        std::string dir = make_temp_dir("raiz-outfile");
        if (r.prepare)
            r.prepare(dir);
        std::string path = dir + "/" + r.file;
        ChildResult run = run_in_child([&] {
            OutFile file;
            if (!outfile_open(file, path.c_str(), text.size()))
                _exit(2);
            outfile_write(file, text.data(), text.size());
            failing_close = file.fd;
            _exit(outfile_close(file) ? 1 : 0);
        });
        EXPECT_EQ(run.status, r.result) << r.name << ": 1 is a close taken for a success";
        expect_entries(dir, r.after, r.name);
        remove_tree(dir);
    }
}

// Once a write has failed none other is made, even one that could succeed
// by then (a limit raised, room freed): the file never holds text past a
// gap. The first write meets a limit of 100 bytes, the second none.
TEST(OutFile, NoWriteAfterAFailedOne)
{
    for (bool earlier : {false, true}) {
        SCOPED_TRACE(earlier ? "over a link" : "a new file beside");
        std::string dir = make_temp_dir("raiz-outfile");
        if (earlier)
            link_to(earlier_file)(dir);
        std::string path = dir + "/ULTIMA.DAT";
        ChildResult run = run_in_child([&] {
            outfile_setup();
            OutFile file;
            if (!outfile_open(file, path.c_str(), 1000))
                _exit(2);
            rlimit lim;
            getrlimit(RLIMIT_FSIZE, &lim);
            rlimit low = {100, lim.rlim_max};
            setrlimit(RLIMIT_FSIZE, &low);
            const std::string first(200, 'a');
            outfile_write(file, first.data(), first.size());
            setrlimit(RLIMIT_FSIZE, &lim);
            const std::string second(50, 'b');
            outfile_write(file, second.data(), second.size());
            struct stat st;
            if (fstat(file.fd, &st) != 0)
                _exit(3);
            _exit(st.st_size == 100 ? 0 : 1);
        });
        EXPECT_EQ(run.status, 0) << "1: written after the failure";
        remove_tree(dir);
    }
}

// The signal mask as it stands.
sigset_t current_mask()
{
    sigset_t mask;
    sigprocmask(SIG_BLOCK, nullptr, &mask);
    return mask;
}

bool same_mask(const sigset_t& a, const sigset_t& b)
{
    for (int sig = 1; sig < NSIG; sig++)
        if (sigismember(&a, sig) != sigismember(&b, sig))
            return false;
    return true;
}

struct MaskRow {
    const char* name;
    std::function<void(const std::string& dir)> prepare;
    std::string file;
    bool opens;
    bool interrupt_held; // while open: a file written over or beside, not a FIFO
    bool reader = false; // the child reads the FIFO
};

// What the checks in the child found, as its exit status.
enum MaskFault {
    mask_fine = 0,
    open_result = 1,
    earlier_mask_replaced = 2, // a signal blocked before no longer blocked while open
    interrupt_state = 3,       // SIGINT held where it may not be, or not held where it must
    pipe_let_through = 4,      // SIGPIPE not held while the file is open
    mask_not_given_back = 5,   // after the open's failure or the close
};

// The signals the open holds are added to those held before, and given back
// whatever the way the file goes: after a refused open, after a file beside
// that cannot be made, and at once for a FIFO, where a write may wait for
// ever and only SIGPIPE stays held.
TEST(OutFile, HeldSignalsGivenBackWhateverTheWay)
{
    const MaskRow rows[] = {
        {"beside an own file", [](const std::string& d) { earlier_at(d, earlier_file); },
         "ULTIMA.DAT", true, true},
        {"through a link, in place", link_to(earlier_file), "ULTIMA.DAT", true, true},
        {"no room for the name beside it, made in place", nullptr, long_name, true, true},
        {"a FIFO with a reader, written as it stands",
         [](const std::string& d) { ASSERT_EQ(mkfifo((d + "/ULTIMA.DAT").c_str(), 0666), 0); },
         "ULTIMA.DAT", true, false, true},
        {"a FIFO without a reader, refused",
         [](const std::string& d) { ASSERT_EQ(mkfifo((d + "/ULTIMA.DAT").c_str(), 0666), 0); },
         "ULTIMA.DAT", false, false},
        {"in a directory that is gone, refused", nullptr, "gone/ULTIMA.DAT", false, false},
    };
    for (const MaskRow& r : rows) {
        std::string dir = make_temp_dir("raiz-outfile");
        if (r.prepare)
            r.prepare(dir);
        std::string path = dir + "/" + r.file;
        ChildResult run = run_in_child([&] {
            if (r.reader && open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC) < 0)
                _exit(125);
            // A signal that the parent left blocked and no open holds.
            sigset_t before;
            sigemptyset(&before);
            sigaddset(&before, SIGWINCH);
            sigprocmask(SIG_SETMASK, &before, nullptr);
            OutFile file;
            bool opened = outfile_open(file, path.c_str(), 100);
            if (opened != r.opens)
                _exit(open_result);
            if (opened) {
                sigset_t held = current_mask();
                if (!sigismember(&held, SIGWINCH))
                    _exit(earlier_mask_replaced);
                if (sigismember(&held, SIGINT) != r.interrupt_held)
                    _exit(interrupt_state);
                if (!sigismember(&held, SIGPIPE))
                    _exit(pipe_let_through);
                outfile_write(file, "1 ", 2);
                outfile_close(file);
            }
            _exit(same_mask(current_mask(), before) ? mask_fine : mask_not_given_back);
        });
        EXPECT_EQ(run.status, mask_fine) << r.name;
        remove_tree(dir);
    }
}

// Without room for the block the file's text is formed in, nothing is
// made: the earlier file stays as it was and no file is left beside it.
TEST(OutFile, FileTextThatCannotBeHad)
{
    if (address_sanitized)
        GTEST_SKIP() << "the address sanitizer's allocator does not meet a data limit as the C "
                        "library's does";
    if (program_emulated)
        GTEST_SKIP() << "under the emulator a data limit binds the emulator's own storage";
    std::string dir = make_temp_dir("raiz-outfile");
    earlier_at(dir, earlier_file);
    std::string path = dir + "/ULTIMA.DAT";
    ChildResult run = run_in_child([&] {
        std::vector<Complex> coef = {Complex{1_r, 0_r}, Complex{-1_r, 0_r}};
        // The data limit just above what the child has, and the heap's room
        // left under it taken, so that the next block cannot be had.
        rlimit lim = {0, RLIM_INFINITY};
        FILE* status = fopen("/proc/self/status", "r");
        char line[128];
        while (status != nullptr && fgets(line, sizeof line, status) != nullptr)
            if (sscanf(line, "VmData: %lu kB", &lim.rlim_cur) == 1)
                lim.rlim_cur = lim.rlim_cur * 1024 + 64 * 1024;
        if (status == nullptr || lim.rlim_cur == 0 || setrlimit(RLIMIT_DATA, &lim) != 0)
            _exit(125);
        // Each block shown to the compiler as used, or it may leave the
        // allocations out.
        for (void* block = malloc(4096); block != nullptr; block = malloc(4096))
            asm volatile("" : : "r"(block) : "memory");
        _exit(poly_save(path.c_str(), {1, coef.data()}, 4, nullptr));
    });
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(dir_entries(dir), std::vector<std::string>{"ULTIMA.DAT"});
    EXPECT_TRUE(same_bytes(read_file(path), earlier_file));
    remove_tree(dir);
}

} // namespace
