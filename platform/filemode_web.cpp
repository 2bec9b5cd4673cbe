#include "platform/filemode.hpp"

#include <sys/stat.h>

// The page starts the program with emscripten's mask of 0777, which no shell
// gives: a file made with it could not be opened again by the next run. The
// file gets what the usual mask of 022 leaves.
bool file_give_creation_mode(int fd)
{
    return fchmod(fd, 0644) == 0;
}
