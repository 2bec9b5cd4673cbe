// The Windows build's own services: when it waits for Enter, the fault of a
// floating-point trap, and how ULTIMA.DAT is replaced.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <io.h>
#include <windows.h>

#include <string>

#include "platform/console_windows.hpp"
#include "platform/outfile.hpp"
#include "real/fpstop_windows.hpp"

namespace {

struct AloneRow {
    const char* name;
    unsigned long processes;
    bool streams_on_console;
    bool waits;
};

TEST(ConsoleStartedAlone, WaitsOnlyInAWindowOfItsOwn)
{
    const AloneRow rows[] = {
        {"double click: alone, every stream the window", 1, true, true},
        {"from a console: the shell is attached too", 2, true, false},
        {"from a console, under a launcher", 3, true, false},
        {"alone with a stream redirected", 1, false, false},
        {"from a console with a stream redirected", 2, false, false},
        {"no console at all", 0, false, false},
    };
    for (const AloneRow& row : rows)
        EXPECT_EQ(console_started_alone(row.processes, row.streams_on_console), row.waits)
            << row.name;
}

struct TrapRow {
    const char* name;
    std::uint32_t code;
    std::uint32_t mxcsr;
    bool trap;
    FpFault fault;
};

TEST(FpTrapFault, NamesTheExceptionAsTheStopWritesIt)
{
    const TrapRow rows[] = {
        {"x87 invalid", EXCEPTION_FLT_INVALID_OPERATION, 0, true, FpFault::domain},
        {"x87 stack fault", EXCEPTION_FLT_STACK_CHECK, 0, true, FpFault::domain},
        {"x87 divide", EXCEPTION_FLT_DIVIDE_BY_ZERO, 0, true, FpFault::divide_by_zero},
        {"integer divide", EXCEPTION_INT_DIVIDE_BY_ZERO, 0, true, FpFault::divide_by_zero},
        {"x87 overflow", EXCEPTION_FLT_OVERFLOW, 0, true, FpFault::overflow},
        {"SSE invalid", STATUS_FLOAT_MULTIPLE_TRAPS, 0x1F81, true, FpFault::domain},
        {"SSE divide", STATUS_FLOAT_MULTIPLE_TRAPS, 0x1F84, true, FpFault::divide_by_zero},
        {"SSE overflow, inexact too", STATUS_FLOAT_MULTIPLE_TRAPS, 0x1FA8, true, FpFault::overflow},
        {"SSE fault", STATUS_FLOAT_MULTIPLE_FAULTS, 0x1F84, true, FpFault::divide_by_zero},
        {"access violation", EXCEPTION_ACCESS_VIOLATION, 0x1F81, false, FpFault::domain},
        {"breakpoint", EXCEPTION_BREAKPOINT, 0, false, FpFault::domain},
    };
    for (const TrapRow& row : rows) {
        // Set to a fault no row expects, so that one left unset shows.
        FpFault fault = row.fault == FpFault::overflow ? FpFault::domain : FpFault::overflow;
        EXPECT_EQ(fp_trap_fault(row.code, row.mxcsr, fault), row.trap) << row.name;
        if (row.trap) {
            EXPECT_EQ(fault, row.fault) << row.name;
        }
    }
}

// A fresh directory of Windows' temporary ones, made current for the test.
class OutFileWindows : public testing::Test {
  protected:
    void SetUp() override
    {
        char base[MAX_PATH];
        ASSERT_GT(GetTempPathA(MAX_PATH, base), 0u);
        dir_ = std::string(base) + "raiz-outfile-" + std::to_string(GetCurrentProcessId());
        ASSERT_TRUE(CreateDirectoryA(dir_.c_str(), nullptr) ||
                    GetLastError() == ERROR_ALREADY_EXISTS);
        char here[MAX_PATH];
        GetCurrentDirectoryA(MAX_PATH, here);
        before_ = here;
        ASSERT_TRUE(SetCurrentDirectoryA(dir_.c_str()));
    }
    void TearDown() override
    {
        SetCurrentDirectoryA(before_.c_str());
        WIN32_FIND_DATAA found;
        HANDLE h = FindFirstFileA((dir_ + "\\*").c_str(), &found);
        while (h != INVALID_HANDLE_VALUE) {
            std::string name = found.cFileName;
            if (name != "." && name != "..") {
                std::string path = dir_ + "\\" + name;
                SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileA(path.c_str());
            }
            if (!FindNextFileA(h, &found)) {
                FindClose(h);
                break;
            }
        }
        RemoveDirectoryA(dir_.c_str());
    }
    std::string dir_;
    std::string before_;
};

std::string read_text(const char* name)
{
    std::string text;
    FILE* f = fopen(name, "rb");
    if (f == nullptr)
        return "(absent)";
    for (int c = getc(f); c != EOF; c = getc(f))
        text += static_cast<char>(c);
    fclose(f);
    return text;
}

void write_text(const char* name, const std::string& text)
{
    FILE* f = fopen(name, "wb");
    fwrite(text.data(), 1, text.size(), f);
    fclose(f);
}

// Every name in the current directory, ".", ".." apart, in order.
std::string names_here()
{
    std::string names;
    WIN32_FIND_DATAA found;
    HANDLE h = FindFirstFileA("*", &found);
    while (h != INVALID_HANDLE_VALUE) {
        std::string name = found.cFileName;
        if (name != "." && name != "..")
            names += name + " ";
        if (!FindNextFileA(h, &found)) {
            FindClose(h);
            break;
        }
    }
    return names;
}

// While it lasts, the writes to an open file fail, as on a full disk: its
// descriptor holds a handle that may only read, and then its own again, at
// the offset it had.
class WritesRefused {
  public:
    explicit WritesRefused(int fd) : fd_(fd), own_(_dup(fd))
    {
        write_text("LIDO.DAT", "");
        int reader = _open("LIDO.DAT", _O_RDONLY | _O_BINARY);
        EXPECT_GE(own_, 0);
        EXPECT_EQ(_dup2(reader, fd_), 0);
        _close(reader);
    }
    ~WritesRefused()
    {
        EXPECT_EQ(_dup2(own_, fd_), 0);
        _close(own_);
        DeleteFileA("LIDO.DAT");
    }
    WritesRefused(const WritesRefused&) = delete;
    WritesRefused& operator=(const WritesRefused&) = delete;

  private:
    int fd_;
    int own_;
};

bool save(const char* name, const std::string& text)
{
    OutFile file;
    if (!outfile_open(file, name, text.size()))
        return false;
    outfile_write(file, text.data(), text.size());
    return outfile_close(file);
}

void write(OutFile& file, const std::string& text)
{
    outfile_write(file, text.data(), text.size());
}

TEST_F(OutFileWindows, ReplacesOrMakesTheFileWholeWithItsBytes)
{
    ASSERT_TRUE(save("ULTIMA.DAT", "1 -1 \n"));
    EXPECT_EQ(read_text("ULTIMA.DAT"), "1 -1 \n");
    ASSERT_TRUE(save("ULTIMA.DAT", "2 "));
    EXPECT_EQ(read_text("ULTIMA.DAT"), "2 ");
    EXPECT_EQ(names_here(), "ULTIMA.DAT ");
}

TEST_F(OutFileWindows, ReadOnlyFileIsPassedOver)
{
    write_text("ULTIMA.DAT", "antes ");
    ASSERT_TRUE(SetFileAttributesA("ULTIMA.DAT", FILE_ATTRIBUTE_READONLY));
    OutFile file;
    EXPECT_FALSE(outfile_open(file, "ULTIMA.DAT", 10));
    EXPECT_EQ(read_text("ULTIMA.DAT"), "antes ");
    EXPECT_EQ(names_here(), "ULTIMA.DAT ");
}

struct InPlaceRow {
    const char* name;
    const char* earlier;
    const char* text;
};

// A second name is kept: the file is written over, and ends with the text.
TEST_F(OutFileWindows, LinkedFileIsWrittenInPlaceAndKeepsItsOtherName)
{
    const InPlaceRow rows[] = {
        {"as long as before", "antes ", "1 2 3 "},
        {"shorter: cut to the text", "antes de tudo ", "1 2 "},
        {"longer", "a ", "1 2 3 4 "},
        {"over an empty file", "", "1 "},
    };
    for (const InPlaceRow& row : rows) {
        write_text("ULTIMA.DAT", row.earlier);
        ASSERT_TRUE(CreateHardLinkA("OUTRO.DAT", "ULTIMA.DAT", nullptr)) << row.name;
        EXPECT_TRUE(save("ULTIMA.DAT", row.text)) << row.name;
        EXPECT_EQ(read_text("ULTIMA.DAT"), row.text) << row.name;
        EXPECT_EQ(read_text("OUTRO.DAT"), row.text) << row.name;
        EXPECT_EQ(names_here(), "OUTRO.DAT ULTIMA.DAT ") << row.name;
        DeleteFileA("OUTRO.DAT");
    }
}

struct PutBackRow {
    const char* name;
    const char* earlier;
    size_t most;
    const char* before_failure; // written before the writes fail
};

// A write in place that fails gives the file back its earlier bytes and its
// length, through both names.
TEST_F(OutFileWindows, FailedWriteInPlacePutsTheEarlierTextBack)
{
    const PutBackRow rows[] = {
        {"the text covered part of it", "antes de tudo ", 20, "meio "},
        {"the text ran past its end", "ab ", 30, "meio do texto "},
        {"only what the text may cover kept", "antes de tudo ", 10, "meio "},
        {"nothing written yet", "antes ", 10, ""},
        {"an empty file", "", 10, "meio "},
    };
    for (const PutBackRow& row : rows) {
        write_text("ULTIMA.DAT", row.earlier);
        ASSERT_TRUE(CreateHardLinkA("OUTRO.DAT", "ULTIMA.DAT", nullptr)) << row.name;
        OutFile file;
        ASSERT_TRUE(outfile_open(file, "ULTIMA.DAT", row.most)) << row.name;
        write(file, row.before_failure);
        {
            WritesRefused refused(file.fd);
            write(file, "mais ");
        }
        // Refused once, the rest is not written.
        write(file, "fim ");
        EXPECT_FALSE(outfile_close(file)) << row.name;
        EXPECT_EQ(read_text("ULTIMA.DAT"), row.earlier) << row.name;
        EXPECT_EQ(read_text("OUTRO.DAT"), row.earlier) << row.name;
        EXPECT_EQ(names_here(), "OUTRO.DAT ULTIMA.DAT ") << row.name;
        DeleteFileA("OUTRO.DAT");
    }
}

struct BesideRow {
    const char* name;
    const char* earlier; // null: absent
};

// A write to the new file beside that fails leaves the name as it was.
TEST_F(OutFileWindows, FailedWriteBesideLeavesTheEarlierFile)
{
    const BesideRow rows[] = {
        {"over an earlier file", "antes "},
        {"no file before", nullptr},
    };
    for (const BesideRow& row : rows) {
        DeleteFileA("ULTIMA.DAT");
        if (row.earlier != nullptr)
            write_text("ULTIMA.DAT", row.earlier);
        OutFile file;
        ASSERT_TRUE(outfile_open(file, "ULTIMA.DAT", 20)) << row.name;
        write(file, "novo ");
        {
            WritesRefused refused(file.fd);
            write(file, "mais ");
        }
        EXPECT_FALSE(outfile_close(file)) << row.name;
        EXPECT_EQ(read_text("ULTIMA.DAT"), row.earlier != nullptr ? row.earlier : "(absent)")
            << row.name;
        EXPECT_EQ(names_here(), row.earlier != nullptr ? "ULTIMA.DAT " : "") << row.name;
    }
}

TEST_F(OutFileWindows, FileInUseIsPassedOver)
{
    write_text("ULTIMA.DAT", "antes ");
    // Open elsewhere without leave to delete or rename it, as an editor may.
    HANDLE held = CreateFileA("ULTIMA.DAT", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(save("ULTIMA.DAT", "novo "));
    CloseHandle(held);
    EXPECT_EQ(read_text("ULTIMA.DAT"), "antes ");
    EXPECT_EQ(names_here(), "ULTIMA.DAT ");
}

// The file's index, the same while it is the same file; 0 when it cannot be
// read.
unsigned long long file_index(const char* name)
{
    HANDLE h = CreateFileA(name, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return 0;
    BY_HANDLE_FILE_INFORMATION info;
    bool got = GetFileInformationByHandle(h, &info) != 0;
    CloseHandle(h);
    return got ? (static_cast<unsigned long long>(info.nFileIndexHigh) << 32) | info.nFileIndexLow
               : 0;
}

struct MarkRow {
    const char* name;
    DWORD marks;
};

// A hidden or system file keeps its marks: it is written in place, as a new
// file moved over it would have none.
TEST_F(OutFileWindows, HiddenOrSystemFileIsWrittenInPlaceAndKeepsItsMarks)
{
    const DWORD both = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
    const MarkRow rows[] = {
        {"hidden", FILE_ATTRIBUTE_HIDDEN},
        {"system", FILE_ATTRIBUTE_SYSTEM},
        {"hidden and system", both},
    };
    for (const MarkRow& row : rows) {
        write_text("ULTIMA.DAT", "antes de tudo ");
        ASSERT_TRUE(SetFileAttributesA("ULTIMA.DAT", row.marks)) << row.name;
        ASSERT_EQ(GetFileAttributesA("ULTIMA.DAT") & both, row.marks) << row.name;
        unsigned long long before = file_index("ULTIMA.DAT");
        EXPECT_TRUE(save("ULTIMA.DAT", "1 2 ")) << row.name;
        EXPECT_EQ(read_text("ULTIMA.DAT"), "1 2 ") << row.name;
        EXPECT_EQ(GetFileAttributesA("ULTIMA.DAT") & both, row.marks) << row.name;
        EXPECT_EQ(file_index("ULTIMA.DAT"), before) << row.name;
        EXPECT_EQ(names_here(), "ULTIMA.DAT ") << row.name;
        SetFileAttributesA("ULTIMA.DAT", FILE_ATTRIBUTE_NORMAL);
        DeleteFileA("ULTIMA.DAT");
    }
}

} // namespace
