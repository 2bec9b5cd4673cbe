/*
 * Collects a command's standard output through popen; the result is empty when popen fails.
 */
#include "support/shell.hpp"

#include <cstdio>

std::string shell_quoted(const std::string& text)
{
    std::string q = "'";
    for (char c : text) {
        // A quote closes the word, adds an escaped quote and reopens it: it's becomes 'it'\''s'.
        if (c == '\'')
            q += "'\\''";
        else
            q += c;
    }
    return q + "'";
}

std::string shell(const std::string& command)
{
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return output;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, n);
    pclose(pipe);
    return output;
}
