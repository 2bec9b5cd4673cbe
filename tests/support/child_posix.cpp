#include "support/child.hpp"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

#include "support/files.hpp"

namespace {

std::string slurp_file(FILE* f)
{
    rewind(f);
    return read_all(fileno(f));
}

} // namespace

ChildResult run_in_child(const std::function<void()>& body)
{
    // Temporary files rather than pipes: a child that writes a lot cannot
    // block on a pipe that nobody is reading yet.
    FILE* out = tmpfile();
    FILE* err = tmpfile();
    fflush(stdout);
    fflush(stderr);
    pid_t pid = fork();
    if (pid == 0) {
        dup2(fileno(out), STDOUT_FILENO);
        dup2(fileno(err), STDERR_FILENO);
        body();
        // _exit: the exit-time work of a sanitized build (a leak scan of the
        // whole heap the parent built up) would cost more than the body.
        fflush(stdout);
        fflush(stderr);
        _exit(0);
    }
    int wstatus = 0;
    waitpid(pid, &wstatus, 0);
    ChildResult result;
    result.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
    result.out = slurp_file(out);
    result.err = slurp_file(err);
    fclose(out);
    fclose(err);
    return result;
}

void signals_at_defaults()
{
    for (int sig = 1; sig < NSIG; sig++) {
        if (sig != SIGKILL && sig != SIGSTOP)
            signal(sig, SIG_DFL);
    }
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
}
