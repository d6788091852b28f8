#include "base/installation_win32.h"

#include "base/platform_win32.h"
#include "base/undo_notes.h"

#include "base/win32.h"

#include <cstdlib>
#include <vector>

namespace rigwell {

namespace {

constexpr char kClaim[] = "Global\\Rigwell installation";
// The claim's handle in a process that started this one with its handles.
constexpr char kClaimVariable[] = "RIGWELL_INSTALLATION";
constexpr char kCaption[] = "Setup";
constexpr char kBusy[] = "Another installation is running on this computer.\n\n"
                         "Wait until it has ended, then start this one again.";
constexpr char kInterrupted[] = "An earlier installation on this computer was interrupted before it was complete.\n\n"
                                "Setup will now undo what it changed, then go on with this installation.";
constexpr char kNotUndone[] = "The interrupted installation could not be undone completely, so this installation "
                              "does not start.\n\nDeal with what the removal listed, then start Setup again.";

std::string FolderOf(const std::string& path) { return path.substr(0, path.find_last_of('\\') + 1); }

std::string OwnFolder() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    return FolderOf(path);
}

bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// The removal utility of the installation disk, else the one the first stage put into the
// Windows directory.
std::string RemovalUtility() {
    std::string beside = OwnFolder() + "RWUNINST.EXE";
    if (Exists(beside)) return beside;
    char windows[MAX_PATH] = {};
    GetWindowsDirectoryA(windows, MAX_PATH);
    return std::string(windows) + "\\RWUNINST.EXE";
}

// The handle named in the environment, when this process holds one of that value: the claim,
// if it was inherited. Read before the process opens the claim itself, whose handle may get
// that very value in a process that inherited nothing.
HANDLE InheritedHandle() {
    char value[32] = {};
    DWORD length = GetEnvironmentVariableA(kClaimVariable, value, sizeof value);
    if (length == 0 || length >= sizeof value) return nullptr;
    char* end = nullptr;
    auto inherited = reinterpret_cast<HANDLE>(static_cast<uintptr_t>(std::strtoull(value, &end, 10)));
    DWORD flags = 0;
    if (*end || !GetHandleInformation(inherited, &flags)) return nullptr;
    return inherited;
}

// Whether the inherited handle is the claim itself (the same object as `claim`, where the
// system can say so).
bool SameObject(HANDLE inherited, HANDLE claim) {
    using Compare = BOOL(WINAPI*)(HANDLE, HANDLE);
    auto compare = reinterpret_cast<Compare>(
        reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleA("kernelbase.dll"), "CompareObjectHandles")));
    return !compare || compare(inherited, claim);
}

// Undoes the run of a log left in the runs folder with the removal utility, which the user
// watches unless the run is unattended; true when the log is gone afterwards, everything in it
// undone.
bool Undo(const std::string& log, const StartOptions& options) {
    std::string command = "\"";
    command += RemovalUtility();
    command += "\" -n \"";
    command += log;
    command += "\" -e 1 -f";
    if (!options.diagnosticLog.empty()) command += " /log=\"" + options.diagnosticLog + "\"";
    if (options.unattended) command += " /quiet";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    // It holds the claim with this process while it works.
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &started))
        return false;
    CloseHandle(started.hThread);
    WaitForSingleObject(started.hProcess, INFINITE);
    CloseHandle(started.hProcess);
    return !Exists(log);
}

// The logs of the runs folder that still stand for a change of the machine. A run that never
// opened its log, or that recorded its end, changed nothing that the log must undo: its log goes.
std::vector<std::string> InterruptedRuns() {
    std::vector<std::string> logs;
    const std::string folder = RunsFolder();
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "*.LOG").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return logs;
    do {
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        const std::string log = folder + found.cFileName;
        const std::string text = FileContents(log);
        std::string completed = "\r\nNOTE\t";
        completed += kRunCompleteNote;
        completed += "\r\n";
        if (text.empty() || text.find(completed) != std::string::npos)
            DeleteFileA(log.c_str());
        else
            logs.push_back(log);
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return logs;
}

}  // namespace

std::string RunsFolder() {
    char temp[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temp);
    std::string folder = temp;
    if (!folder.empty() && folder.back() != '\\') folder += '\\';
    return folder + "RWSETUP\\";
}

InstallationStart BeginInstallation(const StartOptions& options) {
    auto note = [&](const std::string& line) {
        if (options.note) options.note(line);
    };
    auto tell = [&](const char* text, UINT icon) {
        if (!options.unattended) MessageBoxA(nullptr, text, kCaption, MB_OK | icon);
    };
    const HANDLE inherited = InheritedHandle();
    SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
    // Kept open until the process ends: the claim lasts as long as this process does.
    HANDLE claim = CreateMutexA(&inheritable, FALSE, kClaim);
    // Another user's claim may be closed to this one; any other failure leaves nothing to claim.
    if (!claim && GetLastError() != ERROR_ACCESS_DENIED) return InstallationStart::Begun;
    if (!claim || GetLastError() == ERROR_ALREADY_EXISTS) {
        bool joined = claim && inherited && SameObject(inherited, claim);
        if (claim) CloseHandle(claim);
        if (joined) return InstallationStart::Begun;
        note("refused: another installation is running");
        tell(kBusy, MB_ICONEXCLAMATION);
        return InstallationStart::Busy;
    }
    SetEnvironmentVariableA(kClaimVariable, std::to_string(reinterpret_cast<uintptr_t>(claim)).c_str());
    std::vector<std::string> interrupted = InterruptedRuns();
    if (interrupted.empty()) return InstallationStart::Begun;
    tell(kInterrupted, MB_ICONINFORMATION);
    for (const std::string& log : interrupted) {
        note("interrupted run: " + log + " is undone first");
        if (Undo(log, options)) continue;
        note("refused: the interrupted run " + log + " could not be undone completely");
        tell(kNotUndone, MB_ICONEXCLAMATION);
        return InstallationStart::NotUndone;
    }
    return InstallationStart::Begun;
}

std::string NewRunLog() {
    const std::string folder = RunsFolder();
    CreateDirectoryA(folder.c_str(), nullptr);
    for (int n = 1; n < 10000; ++n) {
        const std::string run = folder + "RUN" + std::to_string(n);
        // The backups of a run that ended without dropping them are no place for new ones.
        if (Exists(run + ".BAK")) continue;
        HANDLE log = CreateFileA((run + ".LOG").c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
        if (log != INVALID_HANDLE_VALUE) {
            CloseHandle(log);
            return run + ".LOG";
        }
        if (GetLastError() != ERROR_FILE_EXISTS) return "";
    }
    return "";
}

}  // namespace rigwell
