#include "platform/outfile.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/fdwrite.hpp"

namespace {

// The mode that creating the file would give it.
mode_t creation_mode()
{
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

sigset_t pipe_signal()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGPIPE);
    return set;
}

// Held while a file is written in place, so that a FIFO whose reader has
// gone makes the write fail; one the writes raised is taken back before the
// mask is given back.
void hold_pipe_signal(OutFile& file)
{
    sigset_t pipe = pipe_signal();
    sigprocmask(SIG_BLOCK, &pipe, &file.signals_before);
}

void release_pipe_signal(const OutFile& file)
{
    sigset_t pipe = pipe_signal();
    // Held already before, a signal pending stays for whoever held it.
    if (!sigismember(&file.signals_before, SIGPIPE)) {
        timespec now = {0, 0};
        sigtimedwait(&pipe, nullptr, &now);
    }
    sigprocmask(SIG_SETMASK, &file.signals_before, nullptr);
}

bool open_in_place(OutFile& file, bool absent)
{
    // Without O_NONBLOCK a FIFO that nobody reads would hold the run forever;
    // with it, it fails at once. Cleared once open, or a reader that falls a
    // pipe's worth behind would lose the rest. An absent name is made here
    // only when no file could be made beside it, and only while still absent.
    int flags = O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC | (absent ? O_EXCL : 0);
    int fd = open(file.name, flags, 0666);
    if (fd < 0)
        return false;
    int now = fcntl(fd, F_GETFL);
    if (now < 0 || fcntl(fd, F_SETFL, now & ~O_NONBLOCK) != 0) {
        close(fd);
        return false;
    }
    file.fd = fd;
    hold_pipe_signal(file);
    return true;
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

void drop_temp(OutFile& file)
{
    free(file.temp);
    file.temp = nullptr;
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
    // Created exclusively, with mode 0600; given its final mode at once.
    int fd = mkostemp(file.temp, O_CLOEXEC);
    if (fd < 0) {
        drop_temp(file);
        return false;
    }
    bool ready = earlier != nullptr ? take_over(fd, *earlier) : fchmod(fd, creation_mode()) == 0;
    if (!ready) {
        close(fd);
        unlink(file.temp);
        drop_temp(file);
        return false;
    }
    file.fd = fd;
    return true;
}

} // namespace

void outfile_setup()
{
    signal(SIGXFSZ, SIG_IGN);
}

bool outfile_open(OutFile& file, const char* name)
{
    file = {};
    file.fd = -1;
    file.name = name;
    struct stat st;
    if (lstat(name, &st) != 0) {
        if (errno != ENOENT)
            return false;
        return open_beside(file, nullptr) || open_in_place(file, true);
    }
    // A rename would take from any other file what the user set up: its
    // other names, its owner, the protection of a file the user may not
    // write.
    bool own = S_ISREG(st.st_mode) && st.st_nlink == 1 && st.st_uid == geteuid() &&
               access(name, W_OK) == 0;
    return (own && open_beside(file, &st)) || open_in_place(file, false);
}

void outfile_write(OutFile& file, const char* text, size_t n)
{
    if (!file.failed && !fd_write_all(file.fd, text, n))
        file.failed = true;
}

bool outfile_close(OutFile& file)
{
    bool written = close(file.fd) == 0 && !file.failed;
    file.fd = -1;
    if (file.temp == nullptr) {
        release_pipe_signal(file);
        return written;
    }
    written = written && rename(file.temp, file.name) == 0;
    if (!written)
        unlink(file.temp);
    drop_temp(file);
    return written;
}
