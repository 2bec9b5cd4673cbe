#include "platform/fileattr.hpp"

// The page's file system (emscripten's, in memory) has no extended
// attributes, nor the calls that list them.
bool fd_has_attributes(int)
{
    return false;
}

bool name_has_attributes(const char*)
{
    return false;
}
