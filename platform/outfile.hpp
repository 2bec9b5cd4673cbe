#pragma once

// The file the coefficients are saved to.

#include <cstddef>
#include <cstdint>

// What the system holds while the file is written, and gives back at the
// close: the system's own header.
#if defined(RAIZ_WINDOWS)
#include "platform/outfile_held_windows.hpp"
#else
#include "platform/outfile_held_posix.hpp"
#endif

// How a file's text reaches it.
enum class OutWay {
    // A new file beside the name, which takes the name once every byte is
    // written and the file closed.
    beside,
    // The regular file itself, its earlier bytes written over.
    over,
    // A FIFO or a device, written as it stands.
    stream,
};

// A file written whole or left as it was. The text goes to a new file beside
// the name, renamed over it at the end, only where that keeps all the user
// had: the name is absent, or a regular file of the user's with one link and
// no ACL or other extended attribute. Any other file is written in place, as
// the user set it up: a symlink, a hard link and another user's file keep
// what they are. A regular file written over keeps its earlier bytes aside
// and gets them back, and its length, when a write fails; two runs writing
// one file over take turns. A FIFO or a device is not waited for: one
// without a reader fails at once, and a reader that leaves early makes the
// writes fail instead of ending the program.
struct OutFile {
    int fd;
    const char* name;
    OutWay way;
    bool failed; // a write failed: nothing more is written
    char* temp;  // beside: the new file's name
    // over: the earlier bytes that the text may cover (null when they could
    // not be read or held), how many, and the earlier length
    char* earlier;
    size_t kept;
    int64_t earlier_length;
    bool created; // over: the open made the file, which a failure removes
    OutFileHeld held;
};

// A file size limit makes a write fail, as a full disk does, instead of
// ending the program; standard output included.
void outfile_setup();

// most: the most bytes that will be written, which is as much of an earlier
// file as is kept aside. false when the file cannot be created: no room for
// it, a FIFO without a reader, or an existing file the user may not write;
// nothing has changed then. From here to the close the signals that end or
// stop the program from outside are held, except for a FIFO or a device,
// where a write may wait for ever.
bool outfile_open(OutFile& file, const char* name, size_t most);

// Writes n bytes after the ones before; once one write fails, none other is
// made.
void outfile_write(OutFile& file, const char* text, size_t n);

// Ends the text and gives it the name; true when every write and the close
// succeeded. On failure an earlier file is as it was: the new file beside it
// is removed, or the bytes written over are put back.
bool outfile_close(OutFile& file);
