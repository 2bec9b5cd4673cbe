// The conversions of a build, for a harness elsewhere to compare with its
// own: standard input's lines in, support/conversions.hpp's lines out.

#include <cstdio>
#include <string>

#include "platform/console.hpp"
#include "real/fpenv.hpp"
#include "support/conversions.hpp"

int main()
{
    fp_setup();
    // Standard output in binary, as the program's own: LF line ends.
    console_setup();
    std::string input;
    char block[4096];
    for (size_t n; (n = fread(block, 1, sizeof block, stdin)) > 0;)
        input.append(block, n);
    std::string out = conversion_lines(input);
    return fwrite(out.data(), 1, out.size(), stdout) == out.size() ? 0 : 1;
}
