#pragma once

// The signals held while the program may not be ended or stopped halfway.

#include <csignal>
#include <initializer_list>

// Every signal whose default action ends or stops the program, whoever sends
// it: Ctrl-C, a kill, a timer, a CPU time limit, a job stop. Left out are
// those that cannot be held (SIGKILL, SIGSTOP), the faults, which come from
// the instruction that raised them and must act there, and those whose
// default does nothing to the program.
inline sigset_t end_signals()
{
    sigset_t set;
    sigfillset(&set);
    for (int sig : {SIGKILL, SIGSTOP, SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGTRAP, SIGSYS, SIGCHLD,
                    SIGCONT, SIGURG, SIGWINCH})
        sigdelset(&set, sig);
    return set;
}
