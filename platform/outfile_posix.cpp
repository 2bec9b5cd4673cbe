#include "platform/outfile.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/fileattr.hpp"
#include "platform/filemode.hpp"
#include "platform/outfile_system.hpp"
#include "platform/signals_posix.hpp"

namespace {

sigset_t pipe_signal()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGPIPE);
    return set;
}

// Held while a file is half written, so that none leaves a new file beside
// the name or an earlier file half covered; they act once it is whole.
void hold(OutFile& file, const sigset_t& set)
{
    sigprocmask(SIG_BLOCK, &set, &file.held.signals_before);
}

// The temporary file takes what the earlier file had: its group, where the
// user may give it, and its mode.
bool take_over(int fd, const struct stat& earlier)
{
    struct stat st;
    if (fstat(fd, &st) != 0)
        return false;
    // A change of group clears the set-ID bits: the mode comes after it.
    if (st.st_gid != earlier.st_gid && fchown(fd, static_cast<uid_t>(-1), earlier.st_gid) != 0)
        return false;
    return fchmod(fd, earlier.st_mode & 07777) == 0;
}

// The tries at a free name beside the file, each a new random suffix.
constexpr int name_tries = 100;

// Made exclusively under the name's template, its XXXXXX replaced; a
// descriptor, or -1.
int create_exclusive(char* name, mode_t mode)
{
    static constexpr char letters[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    char* x = name + strlen(name) - 6;
    for (int i = 0; i < name_tries; i++) {
        unsigned char bits[6];
        if (getentropy(bits, sizeof bits) != 0)
            return -1;
        for (size_t k = 0; k < sizeof bits; k++)
            x[k] = letters[bits[k] % (sizeof letters - 1)];
        int fd = open(name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// The file beside the name made ready: for an absent name, made as any new
// file there is (the umask, or the directory's default ACL), so that it is
// what an open of the name would have made; for an earlier file, private
// until it takes over that file's group and mode, and only where the
// directory gives it nothing that file lacks.
int make_beside(char* temp, const struct stat* earlier)
{
    int fd = create_exclusive(temp, earlier != nullptr ? 0600 : 0666);
    if (fd < 0)
        return fd;
    bool ready = earlier != nullptr ? !fd_has_attributes(fd) && take_over(fd, *earlier)
                                    : file_give_creation_mode(fd);
    if (ready)
        return fd;
    close(fd);
    name_remove(temp);
    return -1;
}

// earlier: the file the name holds, or null for an absent name.
bool open_beside(OutFile& file, const struct stat* earlier)
{
    size_t length = strlen(file.name);
    static constexpr char suffix[] = ".XXXXXX";
    file.temp = static_cast<char*>(malloc(length + sizeof suffix));
    if (file.temp == nullptr)
        return false;
    memcpy(file.temp, file.name, length);
    memcpy(file.temp + length, suffix, sizeof suffix);
    hold(file, end_signals());
    int fd = make_beside(file.temp, earlier);
    if (fd < 0) {
        outfile_release(file);
        outfile_drop_temp(file);
        return false;
    }
    file.fd = fd;
    file.way = OutWay::beside;
    return true;
}

// Reads from the descriptor at source: a read that a signal broke off is
// made again.
int64_t read_at(void* source, char* bytes, size_t n, size_t at)
{
    int fd = *static_cast<int*>(source);
    ssize_t r;
    do
        r = pread(fd, bytes, n, static_cast<off_t>(at));
    while (r < 0 && errno == EINTR);
    return r;
}

// The earlier bytes that the text may cover, read through a descriptor of
// their own: the one written to may not read, and a FIFO must not be opened
// for reading. Left without them when they cannot be read or held (a file
// the user may write but not read, too little memory).
void keep_earlier(OutFile& file, const struct stat& st, size_t most)
{
    file.earlier_length = st.st_size;
    int in = open(file.name, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (in < 0)
        return;
    struct stat seen;
    if (fstat(in, &seen) == 0 && seen.st_dev == st.st_dev && seen.st_ino == st.st_ino)
        outfile_keep_earlier(file, std::min(static_cast<size_t>(st.st_size), most), read_at, &in);
    close(in);
}

// Without O_NONBLOCK a FIFO that nobody reads would hold the run forever;
// with it, the open fails at once. Cleared once open, or a reader that falls
// a pipe's worth behind would lose the rest.
bool clear_nonblock(int fd)
{
    int flags = fcntl(fd, F_GETFL);
    return flags >= 0 && fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0;
}

// Another run writing the same file in place finishes first: each writer
// holds the file's lock from before it reads the earlier bytes to after the
// cut, so that the file always ends as one whole text. That run's write
// takes milliseconds; a lock held for seconds is someone else's, and the
// file is then passed over. The wait lets the held signals through, as
// nothing is written yet. A file system without locks is written unlocked.
constexpr int lock_tries = 2000; // a millisecond apart
constexpr timespec lock_pause = {0, 1000000};

bool lock_file(OutFile& file)
{
    for (int i = 0; flock(file.fd, LOCK_EX | LOCK_NB) != 0; i++) {
        if (errno != EWOULDBLOCK && errno != EINTR)
            return true;
        if (i == lock_tries)
            return false;
        sigset_t held;
        sigprocmask(SIG_SETMASK, &file.held.signals_before, &held);
        nanosleep(&lock_pause, nullptr);
        sigprocmask(SIG_SETMASK, &held, nullptr);
    }
    return true;
}

bool open_in_place(OutFile& file, bool absent, size_t most)
{
    hold(file, end_signals());
    // An absent name is made here only when no file could be made beside
    // it, and only while still absent.
    int flags = O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC | (absent ? O_EXCL : 0);
    int fd = open(file.name, flags, 0666);
    struct stat st;
    if (fd < 0 || !clear_nonblock(fd) || fstat(fd, &st) != 0) {
        if (fd >= 0)
            close(fd);
        outfile_release(file);
        return false;
    }
    file.fd = fd;
    if (S_ISREG(st.st_mode)) {
        // The earlier length is the one the lock's last holder left.
        if (!lock_file(file) || fstat(fd, &st) != 0) {
            if (absent)
                unlink(file.name);
            close(fd);
            outfile_release(file);
            return false;
        }
        file.way = OutWay::over;
        file.created = absent;
        keep_earlier(file, st, most);
        return true;
    }
    // Written as it stands; a write may wait on a reader, so the signals
    // from outside take effect at once, as everywhere else in the run.
    outfile_release(file);
    file.way = OutWay::stream;
    hold(file, pipe_signal());
    return true;
}

} // namespace

void outfile_setup()
{
    signal(SIGXFSZ, SIG_IGN);
}

bool outfile_open(OutFile& file, const char* name, size_t most)
{
    file = {};
    file.fd = -1;
    file.name = name;
    struct stat st;
    if (lstat(name, &st) != 0) {
        if (errno != ENOENT)
            return false;
        return open_beside(file, nullptr) || open_in_place(file, true, most);
    }
    // A rename would take from any other file what the user set up: its
    // other names, its owner, the protection of a file the user may not
    // write, its ACL and other extended attributes.
    bool own = S_ISREG(st.st_mode) && st.st_nlink == 1 && st.st_uid == geteuid() &&
               access(name, W_OK) == 0 && !name_has_attributes(name);
    return (own && open_beside(file, &st)) || open_in_place(file, false, most);
}

bool fd_seek_start(int fd)
{
    return lseek(fd, 0, SEEK_SET) == 0;
}

int64_t fd_offset(int fd)
{
    return lseek(fd, 0, SEEK_CUR);
}

bool fd_cut(int fd, int64_t length)
{
    return ftruncate(fd, length) == 0;
}

bool fd_close(int fd)
{
    return close(fd) == 0;
}

void name_remove(const char* name)
{
    unlink(name);
}

bool outfile_rename(const OutFile& file)
{
    return rename(file.temp, file.name) == 0;
}

// A file the open made loses its name while still open.
bool outfile_close_over(const OutFile& file, bool written)
{
    if (!written && file.created)
        name_remove(file.name);
    return fd_close(file.fd) && written;
}

// A FIFO whose reader has gone makes the write fail, with SIGPIPE held; one
// the writes raised is taken back before the mask is given back.
void outfile_release(const OutFile& file)
{
    // Held already before, a signal pending stays for whoever held it.
    if (file.way == OutWay::stream && !sigismember(&file.held.signals_before, SIGPIPE)) {
        sigset_t pipe = pipe_signal();
        timespec now = {0, 0};
        sigtimedwait(&pipe, nullptr, &now);
    }
    sigprocmask(SIG_SETMASK, &file.held.signals_before, nullptr);
}
