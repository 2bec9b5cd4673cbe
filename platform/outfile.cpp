#include "platform/outfile.hpp"

#include <cstdlib>

#include "platform/fdwrite.hpp"
#include "platform/outfile_system.hpp"

namespace {

// The file ends at length, which only ever shortens it.
bool cut_at(int fd, int64_t length, int64_t earlier_length)
{
    return length >= earlier_length || fd_cut(fd, length);
}

// The earlier bytes put back over what was written, and the earlier length.
bool put_back(const OutFile& file)
{
    bool back = fd_seek_start(file.fd) && fd_write_all(file.fd, file.earlier, file.kept);
    return fd_cut(file.fd, file.earlier_length) && back;
}

// After a failed write over an earlier file: its bytes put back, or without
// them what was written of the text stays, cut where the writes reached.
void undo_over(const OutFile& file, int64_t reached)
{
    if (file.earlier != nullptr)
        put_back(file);
    else if (reached >= 0)
        cut_at(file.fd, reached, file.earlier_length);
}

// A file written over, cut to the text's length: true when the text is whole.
bool end_over(OutFile& file)
{
    // The writes go from the start in order: the offset is where they ended.
    int64_t reached = fd_offset(file.fd);
    bool written = !file.failed && reached >= 0 && cut_at(file.fd, reached, file.earlier_length);
    // A file the open made has nothing to get back: the system removes it.
    if (!written && !file.created)
        undo_over(file, reached);
    free(file.earlier);
    file.earlier = nullptr;
    return outfile_close_over(file, written);
}

bool end_beside(OutFile& file)
{
    bool written = fd_close(file.fd) && !file.failed && outfile_rename(file);
    if (!written)
        name_remove(file.temp);
    outfile_drop_temp(file);
    return written;
}

} // namespace

void outfile_drop_temp(OutFile& file)
{
    free(file.temp);
    file.temp = nullptr;
}

void outfile_keep_earlier(OutFile& file, size_t n, ReadAt read_at, void* source)
{
    char* bytes = static_cast<char*>(malloc(n > 0 ? n : 1));
    if (bytes == nullptr)
        return;
    size_t got = 0;
    while (got < n) {
        int64_t r = read_at(source, bytes + got, n - got, got);
        if (r < 0) {
            free(bytes);
            return;
        }
        if (r == 0)
            break;
        got += static_cast<size_t>(r);
    }
    file.earlier = bytes;
    file.kept = got;
    if (got < n)
        file.earlier_length = static_cast<int64_t>(got);
}

void outfile_write(OutFile& file, const char* text, size_t n)
{
    if (!file.failed && !fd_write_all(file.fd, text, n))
        file.failed = true;
}

bool outfile_close(OutFile& file)
{
    bool written = false;
    switch (file.way) {
    case OutWay::beside:
        written = end_beside(file);
        break;
    case OutWay::over:
        written = end_over(file);
        break;
    case OutWay::stream:
        written = fd_close(file.fd) && !file.failed;
        break;
    }
    outfile_release(file);
    file.fd = -1;
    return written;
}
