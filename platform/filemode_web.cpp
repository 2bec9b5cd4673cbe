#include "platform/filemode.hpp"

// The page starts the program with emscripten's mask of 0777, which no shell
// gives: a file made with it could not be opened again by the next run. The
// file gets what the usual mask of 022 leaves.
mode_t file_creation_mode()
{
    return 0644;
}
