#pragma once

// The whole runs of tests/fixtures, one folder each (its README says what
// each file holds): read, and run again as the fixture says.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "support/whole_run.hpp"

// The fixtures' names, each a folder under RAIZ_FIXTURES, in order.
std::vector<std::string> fixture_names();

struct Fixture {
    std::string dir;
    std::string input;
    std::optional<std::string> earlier; // ULTIMA.DAT before the run
    std::string out;                    // time text left empty
    std::string err;
    int status;
    std::optional<std::string> file; // ULTIMA.DAT after it: none may be left
    RunSetup setup;
    // The run ends on a signal that Windows has not: SIGPIPE, or SIGXFSZ
    // past a file-size limit.
    bool posix_signals;
};

// Reads the fixture of that name; false, saying why in error, when its
// folder holds a file or its setup a line that is none of the known ones.
bool read_fixture(const std::string& name, Fixture& fixture, std::string& error);

// Sets the soft and hard limit of the resource, in the child just before
// the program starts.
std::function<void()> resource_limit(int resource, unsigned long long bytes);
