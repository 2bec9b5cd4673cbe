#pragma once

// The mode a file that the program creates is given.

// A file just created with the mode 0666 given the mode that a new file
// gets there; false when it cannot be.
bool file_give_creation_mode(int fd);
