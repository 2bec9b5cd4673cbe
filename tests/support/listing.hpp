#pragma once

#include <string>
#include <vector>

// The coefficient texts as the listing wraps them at 78 columns, written out
// independently of the program: two blanks before each text, and a new row
// when one would pass the width.
std::string listing_of(const std::vector<std::string>& texts);
