// Starts raiz.exe of the same build on this console, and writes to the file
// "modes" the console's modes and code pages before and after it, then the
// program's exit status, for a harness elsewhere to compare.

#include <windows.h>

#include <cstdio>
#include <string>

namespace {

// A handle's console mode, or "none" when it is no console.
std::string mode_of(DWORD handle)
{
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(handle), &mode) ? std::to_string(mode) : "none";
}

std::string modes()
{
    return "input mode " + mode_of(STD_INPUT_HANDLE) + ", output mode " +
           mode_of(STD_OUTPUT_HANDLE) + ", code pages " + std::to_string(GetConsoleCP()) + " and " +
           std::to_string(GetConsoleOutputCP()) + "\n";
}

// This program's own folder's parent holds raiz.exe.
std::wstring program_path()
{
    wchar_t self[MAX_PATH];
    DWORD n = GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring path(self, n);
    path.erase(path.find_last_of(L'\\'));
    return path.substr(0, path.find_last_of(L'\\')) + L"\\raiz.exe";
}

// Ctrl-C is for the program: this one stays to write what follows.
BOOL WINAPI stay(DWORD)
{
    return TRUE;
}

} // namespace

int main()
{
    SetConsoleCtrlHandler(stay, TRUE);
    std::string text = "before: " + modes();
    std::wstring path = program_path();
    std::wstring line = L"\"" + path + L"\"";
    STARTUPINFOW start = {};
    start.cb = sizeof start;
    PROCESS_INFORMATION child = {};
    DWORD status = 0xFFFFFFFF;
    if (CreateProcessW(path.c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                       &start, &child)) {
        WaitForSingleObject(child.hProcess, INFINITE);
        GetExitCodeProcess(child.hProcess, &status);
        CloseHandle(child.hProcess);
        CloseHandle(child.hThread);
    }
    text += "after: " + modes();
    FILE* f = fopen("modes", "wb");
    if (f == nullptr)
        return 1;
    fprintf(f, "%sstatus %#lx\n", text.c_str(), status);
    return fclose(f) == 0 ? 0 : 1;
}
