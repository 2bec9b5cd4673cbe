#include "platform/outfile.hpp"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/outfile_system.hpp"

namespace {

// A name in UTF-8 as the wide characters the system's calls take, on the
// heap; null when it is not valid UTF-8 or there is no room.
wchar_t* widen(const char* name)
{
    int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, name, -1, nullptr, 0);
    if (n <= 0)
        return nullptr;
    auto* wide = static_cast<wchar_t*>(malloc(static_cast<size_t>(n) * sizeof(wchar_t)));
    if (wide != nullptr &&
        MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, name, -1, wide, n) != n) {
        free(wide);
        return nullptr;
    }
    return wide;
}

// The C library's descriptor for a handle, in binary mode; the handle is
// closed when there is none.
int descriptor_of(HANDLE h)
{
    int fd = _open_osfhandle(reinterpret_cast<intptr_t>(h), _O_WRONLY | _O_BINARY);
    if (fd < 0)
        CloseHandle(h);
    return fd;
}

// The tries of one run at a name beside the file: the process number keeps
// two runs apart, the count a name left by an earlier run of the same number.
constexpr unsigned name_tries = 100;

// A new file beside the named one, under a name nobody else has, opened
// without leave for others to share it.
bool open_beside(OutFile& file)
{
    size_t room = strlen(file.name) + 32;
    file.temp = static_cast<char*>(malloc(room));
    if (file.temp == nullptr)
        return false;
    for (unsigned i = 0; i < name_tries; i++) {
        snprintf(file.temp, room, "%s.%lu-%u", file.name, GetCurrentProcessId(), i);
        wchar_t* wide = widen(file.temp);
        if (wide == nullptr)
            break;
        HANDLE h = CreateFileW(wide, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                               nullptr);
        free(wide);
        if (h != INVALID_HANDLE_VALUE) {
            file.fd = descriptor_of(h);
            if (file.fd >= 0) {
                file.way = OutWay::beside;
                return true;
            }
            name_remove(file.temp);
            break;
        }
        if (GetLastError() != ERROR_FILE_EXISTS)
            break;
    }
    outfile_drop_temp(file);
    return false;
}

// Reads on from where the handle at source stands, which is where the
// shared reading has got to.
int64_t read_at(void* source, char* bytes, size_t n, size_t)
{
    // A ReadFile count is 32 bits; the text of the program is far shorter.
    DWORD part = static_cast<DWORD>(std::min<size_t>(n, 1u << 30));
    DWORD r = 0;
    if (!ReadFile(*static_cast<HANDLE*>(source), bytes, part, &r, nullptr))
        return -1;
    return r;
}

// The earlier bytes that the text may cover, read through a handle of their
// own, as the one written to may not read. Left without them when they
// cannot be read or held (a file the user may write but not read, too
// little memory).
void keep_earlier(OutFile& file, const wchar_t* name, size_t most)
{
    HANDLE in = CreateFileW(name, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (in == INVALID_HANDLE_VALUE)
        return;
    LARGE_INTEGER size;
    if (GetFileSizeEx(in, &size)) {
        file.earlier_length = size.QuadPart;
        outfile_keep_earlier(file, std::min(static_cast<size_t>(size.QuadPart), most), read_at,
                             &in);
    }
    CloseHandle(in);
}

// The file itself, written over from its start and keeping its other names;
// absent: made here, only while still absent, when no file could be made
// beside it. Others may read it meanwhile, as they may any file.
bool open_in_place(OutFile& file, bool absent, size_t most)
{
    wchar_t* name = widen(file.name);
    if (name == nullptr)
        return false;
    HANDLE h = CreateFileW(name, GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                           absent ? CREATE_NEW : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h != INVALID_HANDLE_VALUE)
        file.fd = descriptor_of(h);
    if (file.fd < 0) {
        free(name);
        return false;
    }
    file.way = OutWay::over;
    file.created = absent;
    if (!absent)
        keep_earlier(file, name, most);
    free(name);
    return true;
}

// More names than one, a link, or the hidden or system mark: what moving a
// new file over it would lose.
bool kept_in_place(const wchar_t* name, DWORD attributes)
{
    if (attributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM))
        return true;
    HANDLE h = CreateFileW(name, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    BY_HANDLE_FILE_INFORMATION info;
    bool linked = GetFileInformationByHandle(h, &info) && info.nNumberOfLinks > 1;
    CloseHandle(h);
    return linked;
}

} // namespace

// Windows has no limit on a file's size that would end the program.
void outfile_setup()
{
}

bool outfile_open(OutFile& file, const char* name, size_t most)
{
    file = {};
    file.fd = -1;
    file.name = name;
    wchar_t* wide = widen(name);
    if (wide == nullptr)
        return false;
    DWORD attributes = GetFileAttributesW(wide);
    bool absent = attributes == INVALID_FILE_ATTRIBUTES;
    // A file marked read-only, a folder, or a name that cannot be looked at:
    // the file cannot be made.
    bool refused = absent
                       ? GetLastError() != ERROR_FILE_NOT_FOUND
                       : (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) != 0;
    bool in_place = !absent && !refused && kept_in_place(wide, attributes);
    free(wide);
    if (refused)
        return false;
    return (!in_place && open_beside(file)) || open_in_place(file, absent, most);
}

bool fd_seek_start(int fd)
{
    return _lseeki64(fd, 0, SEEK_SET) == 0;
}

int64_t fd_offset(int fd)
{
    return _lseeki64(fd, 0, SEEK_CUR);
}

bool fd_cut(int fd, int64_t length)
{
    return _chsize_s(fd, length) == 0;
}

bool fd_close(int fd)
{
    return _close(fd) == 0;
}

void name_remove(const char* name)
{
    wchar_t* wide = widen(name);
    if (wide != nullptr)
        DeleteFileW(wide);
    free(wide);
}

// A file in use by another program cannot be replaced: the move fails and
// the earlier file stays.
bool outfile_rename(const OutFile& file)
{
    wchar_t* temp = widen(file.temp);
    wchar_t* name = temp != nullptr ? widen(file.name) : nullptr;
    bool moved = name != nullptr &&
                 MoveFileExW(temp, name, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
    free(temp);
    free(name);
    return moved;
}

// An open file cannot be removed: a file the open made is removed once
// closed, and when the close fails too.
bool outfile_close_over(const OutFile& file, bool written)
{
    written = fd_close(file.fd) && written;
    if (!written && file.created)
        name_remove(file.name);
    return written;
}

// Nothing was held.
void outfile_release(const OutFile&)
{
}
