/*
 * Runs of other characters become one underscore, and none stands at either end: " a, (b)" gives
 * "a_b".
 */
#include "support/test_name.hpp"

#include <cctype>

std::string test_name_of(const std::string& description)
{
    std::string name;
    bool gap = false;
    for (char c : description) {
        if (isalnum(static_cast<unsigned char>(c)) == 0) {
            gap = !name.empty();
            continue;
        }
        if (gap)
            name += '_';
        gap = false;
        name += c;
    }
    return name;
}
