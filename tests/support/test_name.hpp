#pragma once

#include <string>

// A test's name made from a row's description: its letters and digits, and
// an underscore for each run of anything else between them.
std::string test_name_of(const std::string& description);
