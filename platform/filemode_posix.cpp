#include "platform/filemode.hpp"

// The open gave it that already: 0666 less the creation mask, or what the
// directory's default ACL leaves, as for any file made there.
bool file_give_creation_mode(int)
{
    return true;
}
