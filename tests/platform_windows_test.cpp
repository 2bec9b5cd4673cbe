// The Windows build's own services: when it waits for Enter, the fault of a
// floating-point trap, the clock's hundredths, the console's rows, and how
// ULTIMA.DAT is replaced.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/clock.hpp"
#include "platform/console.hpp"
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

// A symbolic link is written through: the link stays, its target takes the
// text.
TEST_F(OutFileWindows, SymbolicLinkIsWrittenThrough)
{
    write_text("ALVO.DAT", "antes de tudo ");
    // Without the privilege, a system in developer mode lets anyone make one.
    if (!CreateSymbolicLinkA("ULTIMA.DAT", "ALVO.DAT", 0) &&
        !CreateSymbolicLinkA("ULTIMA.DAT", "ALVO.DAT",
                             SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE))
        GTEST_SKIP() << "no symbolic link can be made here (error " << GetLastError() << ")";
    // Wine 8 makes the link but writes over the link itself, not its target.
    FILE* through = fopen("ULTIMA.DAT", "r+b");
    bool written_through = through != nullptr && fputc('A', through) == 'A';
    if (through != nullptr)
        fclose(through);
    written_through = written_through && read_text("ALVO.DAT") == "Antes de tudo ";
    if (!written_through)
        GTEST_SKIP() << "this system does not write through a symbolic link to a file";
    EXPECT_TRUE(save("ULTIMA.DAT", "1 2 "));
    EXPECT_EQ(read_text("ALVO.DAT"), "1 2 ");
    EXPECT_EQ(read_text("ULTIMA.DAT"), "1 2 ");
    EXPECT_NE(GetFileAttributesA("ULTIMA.DAT") & FILE_ATTRIBUTE_REPARSE_POINT, 0u);
    EXPECT_EQ(names_here(), "ALVO.DAT ULTIMA.DAT ");
}

// The names beside ULTIMA.DAT that a run of this process number tries, in
// order: the number and a count.
std::vector<std::string> names_beside(unsigned count)
{
    std::vector<std::string> names;
    for (unsigned i = 0; i < count; i++)
        names.push_back("ULTIMA.DAT." + std::to_string(GetCurrentProcessId()) + "-" +
                        std::to_string(i));
    return names;
}

// Each name, in the order given, as names_here lists them.
std::string listed(std::vector<std::string> names)
{
    std::sort(names.begin(), names.end());
    std::string text;
    for (const std::string& name : names)
        text += name + " ";
    return text;
}

struct TakenRow {
    const char* name;
    unsigned taken; // names beside left by an earlier run of this number
    bool earlier;   // an earlier ULTIMA.DAT
    bool beside;    // the text went beside and was moved over, else in place
};

// Names left beside by an earlier run of the same process number are tried
// past; with all of them taken the file is written in place, or made there.
TEST_F(OutFileWindows, NamesBesideThatAreTakenAreTriedPast)
{
    const TakenRow rows[] = {
        {"five taken, over an earlier file", 5, true, true},
        {"ninety-nine taken, no earlier file", 99, false, true},
        {"all taken, over an earlier file", 100, true, false},
        {"all taken, no earlier file", 100, false, false},
    };
    for (const TakenRow& row : rows) {
        std::vector<std::string> taken = names_beside(row.taken);
        for (const std::string& name : taken)
            write_text(name.c_str(), "deixado ");
        if (row.earlier)
            write_text("ULTIMA.DAT", "antes de tudo ");
        unsigned long long before = file_index("ULTIMA.DAT");
        EXPECT_TRUE(save("ULTIMA.DAT", "1 2 ")) << row.name;
        EXPECT_EQ(read_text("ULTIMA.DAT"), "1 2 ") << row.name;
        if (row.earlier) {
            EXPECT_EQ(file_index("ULTIMA.DAT") != before, row.beside) << row.name;
        }
        for (const std::string& name : taken)
            EXPECT_EQ(read_text(name.c_str()), "deixado ") << row.name << ": " << name;
        std::vector<std::string> all = taken;
        all.push_back("ULTIMA.DAT");
        EXPECT_EQ(names_here(), listed(all)) << row.name;
        for (const std::string& name : all)
            DeleteFileA(name.c_str());
    }
}

// With no name beside to be had, an absent ULTIMA.DAT is made in place; a
// write that then fails removes it again.
TEST_F(OutFileWindows, FileMadeInPlaceIsRemovedAfterAFailedWrite)
{
    std::vector<std::string> taken = names_beside(100);
    for (const std::string& name : taken)
        write_text(name.c_str(), "deixado ");
    OutFile file;
    ASSERT_TRUE(outfile_open(file, "ULTIMA.DAT", 20));
    EXPECT_EQ(file.way, OutWay::over);
    EXPECT_TRUE(file.created);
    write(file, "novo ");
    {
        WritesRefused refused(file.fd);
        write(file, "mais ");
    }
    EXPECT_FALSE(outfile_close(file));
    EXPECT_EQ(read_text("ULTIMA.DAT"), "(absent)");
    EXPECT_EQ(names_here(), listed(taken));
}

// The clock's hundredths are the milliseconds' tens, truncated: read between
// two readings of the system's time in one second, they lie between theirs.
TEST(ClockWindows, HundredthsAreTheMillisecondsByTen)
{
    int telling = 0; // samples past the first tenth, which a wrong divisor would miss
    for (int i = 0; i < 1000 && telling < 20; i++) {
        SYSTEMTIME a, b;
        uint8_t hours, minutes, seconds, hundredths;
        GetLocalTime(&a);
        clock_time_of_day(hours, minutes, seconds, hundredths);
        GetLocalTime(&b);
        if (a.wSecond != b.wSecond)
            continue;
        EXPECT_EQ(seconds, a.wSecond);
        EXPECT_GE(hundredths, a.wMilliseconds / 10) << a.wMilliseconds;
        EXPECT_LE(hundredths, b.wMilliseconds / 10) << b.wMilliseconds;
        if (a.wMilliseconds >= 100)
            telling++;
        Sleep(13);
    }
    EXPECT_GT(telling, 0);
}

// The console of this process, when it has one, made standard output while
// it lasts.
class OwnConsole {
  public:
    OwnConsole()
    {
        out_ = GetStdHandle(STD_OUTPUT_HANDLE);
        console_ = open_output();
        if (console_ != INVALID_HANDLE_VALUE)
            SetStdHandle(STD_OUTPUT_HANDLE, console_);
    }
    ~OwnConsole()
    {
        SetStdHandle(STD_OUTPUT_HANDLE, out_);
        if (console_ != INVALID_HANDLE_VALUE)
            CloseHandle(console_);
    }
    OwnConsole(const OwnConsole&) = delete;
    OwnConsole& operator=(const OwnConsole&) = delete;
    // Its window, when there is one.
    bool window(SMALL_RECT& w)
    {
        CONSOLE_SCREEN_BUFFER_INFO info;
        if (console_ == INVALID_HANDLE_VALUE || !GetConsoleScreenBufferInfo(console_, &info))
            return false;
        w = info.srWindow;
        buffer_rows_ = info.dwSize.Y;
        return true;
    }
    SHORT buffer_rows() const
    {
        return buffer_rows_;
    }
    bool cursor_at(SHORT y)
    {
        return SetConsoleCursorPosition(console_, {0, y}) != 0;
    }
    SHORT cursor_y()
    {
        CONSOLE_SCREEN_BUFFER_INFO info;
        GetConsoleScreenBufferInfo(console_, &info);
        return info.dwCursorPosition.Y;
    }

  private:
    static HANDLE open_output()
    {
        return CreateFileA("CONOUT$", GENERIC_READ | GENERIC_WRITE,
                           FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    }
    HANDLE out_;
    HANDLE console_;
    SHORT buffer_rows_ = 0;
};

// The cursor's row counts from the window's top, its last row included; a
// cursor below the window has none. A move reaches the window's last row
// and no further.
TEST(ConsoleWindows, RowsOfTheWindowToItsLast)
{
    OwnConsole console;
    SMALL_RECT w;
    if (!console.window(w))
        GTEST_SKIP() << "no console here (the harness runs this test on Wine's console)";
    const SHORT rows = static_cast<SHORT>(w.Bottom - w.Top + 1);
    ASSERT_TRUE(console.cursor_at(w.Top));
    EXPECT_EQ(console_cursor_row(), 1);
    ASSERT_TRUE(console.cursor_at(w.Bottom));
    EXPECT_EQ(console_cursor_row(), rows);
    if (w.Bottom + 1 < console.buffer_rows()) {
        ASSERT_TRUE(console.cursor_at(static_cast<SHORT>(w.Bottom + 1)));
        EXPECT_EQ(console_cursor_row(), 0) << "below the window";
    }
    EXPECT_TRUE(console_move(1, rows));
    EXPECT_EQ(console.cursor_y(), w.Bottom);
    EXPECT_TRUE(console_move(1, 1));
    EXPECT_EQ(console.cursor_y(), w.Top);
    EXPECT_FALSE(console_move(1, static_cast<int16_t>(rows + 1)));
    EXPECT_EQ(console.cursor_y(), w.Top);
}

} // namespace
