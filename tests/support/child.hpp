#pragma once

#include <functional>
#include <string>

// What a function did when run in a forked child: its exit status (or -1 if
// it did not exit normally) and every byte it wrote to each stream.
struct ChildResult {
    int status;
    std::string out;
    std::string err;
};

// Runs body in a child process with stdout and stderr captured. If body
// returns, the child flushes both streams and exits with status 0.
ChildResult run_in_child(const std::function<void()>& body);

// Every signal at its default action and none blocked, as a shell gives a
// job, whatever the test process inherited (nohup's ignored hang-up).
void signals_at_defaults();
