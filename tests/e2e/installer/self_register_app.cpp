// A program that registers itself: started with /REGSERVER or /UNREGSERVER it appends that
// switch, on a line of its own, to the file named by RWTEST_EXE_MARK, and ends.
#include <windows.h>

#include <string>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR arguments, int) {
    char mark[MAX_PATH] = {};
    if (!GetEnvironmentVariableA("RWTEST_EXE_MARK", mark, sizeof mark)) return 0;
    HANDLE file = CreateFileA(mark, FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 1;
    std::string line = std::string(arguments) + "\r\n";
    DWORD written = 0;
    WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    CloseHandle(file);
    return 0;
}
