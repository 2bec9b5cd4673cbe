/*
 * Wraps the file system and raw descriptors for the tests. Paths go through std::filesystem and
 * binary streams, descriptors through read_some, which read_all repeats until it returns false.
 * lines_of works on a text already in memory, whatever it came from.
 */
#include "support/files.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <unistd.h>

std::string make_temp_dir(const std::string& prefix)
{
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (mkdtemp(pattern.data()) == nullptr) {
        perror("mkdtemp");
        abort();
    }
    return pattern;
}

void remove_tree(const std::string& dir)
{
    // With an error code the call reports a failure instead of throwing.
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
}

std::vector<std::string> dir_entries(const std::string& dir)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    // The iterator's order is unspecified; sorting makes the names comparable.
    std::sort(names.begin(), names.end());
    return names;
}

bool file_exists(const std::string& path)
{
    return std::filesystem::exists(path);
}

std::string read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void write_file(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

bool read_some(int fd, std::string& into)
{
    char buffer[65536];
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n > 0)
        into.append(buffer, static_cast<size_t>(n));
    // An interrupted read appends nothing yet returns true, so a caller must loop on the result,
    // not on into having grown.
    return n > 0 || (n < 0 && errno == EINTR);
}

std::string read_all(int fd)
{
    std::string text;
    while (read_some(fd, text)) {
    }
    return text;
}

std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    // "a\n\nb\n" gives "a", "" and "b"; an empty text gives no lines.
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}
