#pragma once

#include <string>
#include <vector>

// A new empty directory under the system's temporary directory, its name
// starting with prefix. Without one no test can go on: the process aborts.
std::string make_temp_dir(const std::string& prefix);
// The directory and everything under it; a directory already gone is fine.
void remove_tree(const std::string& dir);

// The names in the directory, sorted.
std::vector<std::string> dir_entries(const std::string& dir);

bool file_exists(const std::string& path);
// Every byte of the file; empty when it cannot be read.
std::string read_file(const std::string& path);
void write_file(const std::string& path, const std::string& bytes);
// Appends what one read of the descriptor gives; false once it is at its
// end or the read fails (an interruption by a signal is no failure).
bool read_some(int fd, std::string& into);
// Every byte from the descriptor's offset to its end.
std::string read_all(int fd);

// The lines of a text without their line ends; a last line feed opens no
// line of its own.
std::vector<std::string> lines_of(const std::string& text);
