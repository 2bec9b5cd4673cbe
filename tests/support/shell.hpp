#pragma once

#include <string>

// The text as one word for the shell, in single quotes.
std::string shell_quoted(const std::string& text);

// Runs the command line with sh and returns what it wrote to standard output.
std::string shell(const std::string& command);
