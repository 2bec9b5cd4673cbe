#pragma once

// The mode a file that the program creates is given.

#include <sys/types.h>

// 0666 less what the system's creation mask takes away.
mode_t file_creation_mode();
