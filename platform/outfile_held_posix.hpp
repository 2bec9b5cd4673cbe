#pragma once

// What a POSIX system holds while ULTIMA.DAT is written.

#include <csignal>

struct OutFileHeld {
    sigset_t signals_before; // the mask before the open held its signals
};
