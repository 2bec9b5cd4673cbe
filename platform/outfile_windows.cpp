#include "platform/outfile.hpp"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>

namespace {

// Names within the room of OutFile's own, as wide characters.
struct WideName {
    wchar_t text[outfile_name_size];
};

bool widen(const char* name, WideName& wide)
{
    return MultiByteToWideChar(CP_UTF8, 0, name, -1, wide.text, outfile_name_size) > 0;
}

// The writes of a run of the program beside a name: its process number
// keeps two runs apart, the count two tries of one run.
constexpr unsigned name_tries = 100;

bool attach(OutFile& file, HANDLE h)
{
    int fd = _open_osfhandle(reinterpret_cast<intptr_t>(h), _O_WRONLY | _O_BINARY);
    if (fd < 0) {
        CloseHandle(h);
        return false;
    }
    file.stream = _fdopen(fd, "wb");
    if (file.stream == nullptr)
        _close(fd);
    return file.stream != nullptr;
}

void remove_file(const char* name)
{
    WideName wide;
    if (widen(name, wide))
        DeleteFileW(wide.text);
}

// A new file beside the named one, under a name nobody else has.
bool open_beside(OutFile& file)
{
    for (unsigned i = 0; i < name_tries; i++) {
        int n =
            snprintf(file.temp, sizeof file.temp, "%s.%lu-%u", file.name, GetCurrentProcessId(), i);
        WideName wide;
        if (n < 0 || static_cast<size_t>(n) >= sizeof file.temp || !widen(file.temp, wide))
            break;
        HANDLE h = CreateFileW(wide.text, GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h != INVALID_HANDLE_VALUE) {
            if (attach(file, h))
                return true;
            remove_file(file.temp);
            break;
        }
        if (GetLastError() != ERROR_FILE_EXISTS)
            break;
    }
    file.temp[0] = '\0';
    return false;
}

// A copy of the earlier file is kept beside it first, to put back should a
// write fail; the file itself is then written over, keeping its other names.
bool open_in_place(OutFile& file, const WideName& name)
{
    int n =
        snprintf(file.backup, sizeof file.backup, "%s.%lu-old", file.name, GetCurrentProcessId());
    WideName backup;
    if (n < 0 || static_cast<size_t>(n) >= sizeof file.backup || !widen(file.backup, backup) ||
        !CopyFileW(name.text, backup.text, TRUE)) {
        file.backup[0] = '\0';
        return false;
    }
    HANDLE h = CreateFileW(name.text, GENERIC_WRITE, FILE_SHARE_READ, nullptr, TRUNCATE_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h != INVALID_HANDLE_VALUE && attach(file, h))
        return true;
    remove_file(file.backup);
    file.backup[0] = '\0';
    return false;
}

// More names than one, or a link: what moving a new file over it would lose.
bool kept_in_place(const WideName& name, DWORD attributes)
{
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT)
        return true;
    HANDLE h = CreateFileW(name.text, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    BY_HANDLE_FILE_INFORMATION info;
    bool linked = GetFileInformationByHandle(h, &info) && info.nNumberOfLinks > 1;
    CloseHandle(h);
    return linked;
}

// Puts the kept copy back over a file whose writing failed.
void put_back(const OutFile& file)
{
    WideName name;
    WideName backup;
    if (widen(file.name, name) && widen(file.backup, backup))
        CopyFileW(backup.text, name.text, FALSE);
}

} // namespace

// Windows has no limit on a file's size that would end the program.
void outfile_setup()
{
}

bool outfile_open(OutFile& file, const char* name)
{
    file.stream = nullptr;
    file.name = name;
    file.temp[0] = '\0';
    file.backup[0] = '\0';
    file.pipe_signal_held = false;
    WideName wide;
    if (!widen(name, wide))
        return false;
    DWORD attributes = GetFileAttributesW(wide.text);
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return GetLastError() == ERROR_FILE_NOT_FOUND && open_beside(file);
    // Marked read-only, or a folder: the file cannot be made.
    if (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY))
        return false;
    if (kept_in_place(wide, attributes))
        return open_in_place(file, wide);
    return open_beside(file);
}

bool outfile_close(OutFile& file)
{
    bool written = !ferror(file.stream);
    written = fclose(file.stream) == 0 && written;
    file.stream = nullptr;
    if (file.temp[0] == '\0') {
        if (!written)
            put_back(file);
        remove_file(file.backup);
        return written;
    }
    WideName temp;
    WideName name;
    // A file in use by another program cannot be replaced: the move fails
    // and the earlier file stays.
    if (written && widen(file.temp, temp) && widen(file.name, name) &&
        MoveFileExW(temp.text, name.text, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    remove_file(file.temp);
    return false;
}
