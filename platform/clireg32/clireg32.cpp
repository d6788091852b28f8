// The remote registration tool's stand-in. It appends its whole command line to CLIREG32.REC
// beside itself, then "show <n>" with the window show mode it was started with, and ends.
#include <windows.h>

#include <string>

namespace {

std::string RecordFile() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string file = path;
    return file.substr(0, file.find_last_of('\\') + 1) + "CLIREG32.REC";
}

void Append(const std::string& line) {
    HANDLE file = CreateFileA(RecordFile().c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    std::string record = line + "\r\n";
    DWORD written = 0;
    WriteFile(file, record.data(), static_cast<DWORD>(record.size()), &written, nullptr);
    CloseHandle(file);
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int show) {
    Append(GetCommandLineA());
    Append("show " + std::to_string(show));
    return 0;
}
