/*
 * Gives tests throwaway directories and moves whole files and descriptors through strings, in
 * binary mode so that no byte is translated on the way.
 */
#include "support/files.hpp"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

std::string make_temp_dir(const std::string& prefix)
{
    // mkdtemp writes the name it chose over the six X's, so pattern is both the writable template
    // and the path returned.
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (mkdtemp(pattern.data()) == nullptr) {
        perror("mkdtemp");
        abort();
    }
    return pattern;
}

void remove_tree(const std::string& dir)
{
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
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

std::string read_all(int fd)
{
    std::string text;
    char buf[4096];
    ssize_t n;
    // A short read goes round again; 0 at the end, or -1, stops the loop.
    while ((n = read(fd, buf, sizeof buf)) > 0)
        text.append(buf, static_cast<size_t>(n));
    return text;
}
