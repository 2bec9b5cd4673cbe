#pragma once

// The file the coefficients are saved to.

#include <csignal>
#include <cstddef>

// A file written whole or left as it was. The text goes to a new file beside
// the name, renamed over it at the end, only where that keeps all the user
// had: the name is absent, or a regular file of the user's with one link.
// Any other file is written in place, as the user set it up: a symlink, a
// hard link and another user's file keep what they are. A FIFO or a device
// is not waited for: one without a reader fails at once, and a reader that
// leaves early makes the writes fail instead of ending the program.
struct OutFile {
    int fd;
    const char* name;
    bool failed;             // a write failed: nothing more is written
    char* temp;              // the file beside it; null when in place
    sigset_t signals_before; // the mask before SIGPIPE was held, in place
};

// A file size limit makes a write fail, as a full disk does, instead of
// ending the program; standard output included.
void outfile_setup();

// false when the file cannot be created: no room for it, a FIFO without a
// reader, or an existing file the user may not write.
bool outfile_open(OutFile& file, const char* name);

// Writes n bytes after the ones before; once one write fails, none other is
// made.
void outfile_write(OutFile& file, const char* text, size_t n);

// Closes the file and gives it its name; true when every write and the close
// succeeded. On failure the file beside is removed.
bool outfile_close(OutFile& file);
