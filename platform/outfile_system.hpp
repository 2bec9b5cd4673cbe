#pragma once

// Between the file's shared steps and each system's own. Each system gives
// its calls on a descriptor, and its own ways to end the file and give back
// what the open held.

#include <cstdint>

#include "platform/outfile.hpp"

// The descriptor's offset moved to the start; false when it cannot be.
bool fd_seek_start(int fd);

// Where the next write starts, or -1.
int64_t fd_offset(int fd);

// The file ends at length; false when it cannot be cut.
bool fd_cut(int fd, int64_t length);

bool fd_close(int fd);

// The name is gone, when it can be.
void name_remove(const char* name);

// The new file beside the name, closed, takes the name; false when it cannot.
bool outfile_rename(const OutFile& file);

// A file written over closed; written: the text is whole and the file cut
// to it. A file the open made is removed when it is not; true when written
// and the close succeeded.
bool outfile_close_over(const OutFile& file, bool written);

// The signals the open held given back.
void outfile_release(const OutFile& file);

// Shared, for the systems' opens: the new file's name let go.
void outfile_drop_temp(OutFile& file);

// Reads, from source, up to n bytes at the offset given; the count read, 0
// at the end, or -1.
using ReadAt = int64_t (*)(void* source, char* bytes, size_t n, size_t at);

// Shared, for the systems' opens over an earlier file: its first n bytes,
// read from its start, held to be put back; left without them when they
// cannot be read or held (too little memory). Read short, the earlier file
// ends where the reading did.
void outfile_keep_earlier(OutFile& file, size_t n, ReadAt read_at, void* source);
