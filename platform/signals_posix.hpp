#pragma once

// The signals held while the program may not be ended or stopped halfway.

#include <csignal>
#include <initializer_list>

// Those that end or stop the program from outside: Ctrl-C, Ctrl-\, Ctrl-Z,
// a hang-up and a plain kill.
inline sigset_t end_signals()
{
    sigset_t set;
    sigemptyset(&set);
    for (int sig : {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGTSTP})
        sigaddset(&set, sig);
    return set;
}
