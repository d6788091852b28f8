// The first stage's stand-in:  SETUP.EXE <package folder>
// Claims the machine for the installation (refused while another runs; an interrupted one is
// undone first). Puts the package's SETUP.LST into the Windows directory (or removes one left
// there when the package has none), and the removal utility RWUNINST.EXE from its own folder
// beside it, where it stays for the installations that name it once the installation disk is
// gone. Creates the run's own empty installation log in the runs folder, starts Rigwell.exe from
// its own folder with the source directory, the log and the Windows directory's RWUNINST.EXE as
// its three arguments, and ends with Rigwell's exit code. Failures of its own end it with code
// 90 and up; 95 when the installation may not begin.
#include "base/installation_win32.h"

#include <windows.h>

#include <string>

namespace {

std::string OwnFolder() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string file = path;
    return file.substr(0, file.find_last_of('\\') + 1);
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

std::string Contents(const std::string& path) {
    std::string bytes;
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return bytes;
    char block[65536];
    DWORD got = 0;
    while (ReadFile(file, block, sizeof block, &got, nullptr) && got > 0) bytes.append(block, got);
    CloseHandle(file);
    return bytes;
}

// A copy of `from` at `to`, unless the same file is there already (it may be running then).
bool PutInPlace(const std::string& from, const std::string& to) {
    std::string bytes = Contents(from);
    if (bytes.empty()) return false;
    return Contents(to) == bytes || CopyFileA(from.c_str(), to.c_str(), FALSE);
}

// The first argument, quoted or up to the first blank.
std::string PackageFolder() {
    std::string line = GetCommandLineA();
    size_t i = line.find(line.rfind('"', 0) == 0 ? '"' : ' ', 1);
    i = i == std::string::npos ? std::string::npos : line.find_first_not_of(' ', i + 1);
    if (i == std::string::npos) return "";
    if (line[i] != '"') return line.substr(i, line.find(' ', i) - i);
    size_t close = line.find('"', i + 1);
    return line.substr(i + 1, close == std::string::npos ? std::string::npos : close - i - 1);
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    std::string package = PackageFolder();
    if (package.empty()) return 90;
    if (package.back() == '\\') package.pop_back();
    if (!rigwell::BeginInstallation()) return 95;

    char windows[MAX_PATH] = {};
    GetWindowsDirectoryA(windows, MAX_PATH);
    std::string list = std::string(windows) + "\\SETUP.LST";
    std::string packageList = package + "\\SETUP.LST";
    if (GetFileAttributesA(packageList.c_str()) != INVALID_FILE_ATTRIBUTES) {
        if (!CopyFileA(packageList.c_str(), list.c_str(), FALSE)) return 91;
    } else {
        DeleteFileA(list.c_str());
    }

    std::string here = OwnFolder();
    std::string removal = std::string(windows) + "\\RWUNINST.EXE";
    if (!PutInPlace(here + "RWUNINST.EXE", removal)) return 94;

    std::string log = rigwell::NewRunLog();
    if (log.empty()) return 92;

    std::string command = Quoted(here + "Rigwell.exe") + " " + Quoted(package) + " " + Quoted(log) + " " +
                          Quoted(removal);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    // Rigwell holds the claim with it.
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, package.c_str(), &startup,
                        &started))
        return 93;
    CloseHandle(started.hThread);
    WaitForSingleObject(started.hProcess, INFINITE);
    DWORD code = 93;
    GetExitCodeProcess(started.hProcess, &code);
    CloseHandle(started.hProcess);
    return static_cast<int>(code);
}
