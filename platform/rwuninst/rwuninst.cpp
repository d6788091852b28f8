// The removal utility's stand-in. It appends its whole command line to RWUNINST.REC beside
// itself, and, when the line names a process after "-w", waits (at most a minute) for that
// process to end and then appends "ended <number>" (or "still running <number>").
#include <windows.h>

#include <cstdlib>
#include <string>

namespace {

std::string RecordFile() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string file = path;
    return file.substr(0, file.find_last_of('\\') + 1) + "RWUNINST.REC";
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

// The number after the last "-w", or 0.
DWORD WaitedProcess(const std::string& line) {
    size_t at = line.rfind(" -w ");
    if (at == std::string::npos) return 0;
    return static_cast<DWORD>(std::strtoul(line.c_str() + at + 4, nullptr, 10));
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    std::string line = GetCommandLineA();
    Append(line);
    DWORD id = WaitedProcess(line);
    if (id == 0) return 0;
    HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, id);
    bool ended = !process || WaitForSingleObject(process, 60000) == WAIT_OBJECT_0;
    if (process) CloseHandle(process);
    Append((ended ? "ended " : "still running ") + std::to_string(id));
    return 0;
}
