// SETUP.EXE, the first stage:  SETUP.EXE [package folder] [switches]
// Claims the machine for the installation before it changes anything (refused while another one
// runs; an interrupted one is undone first), prepares a package's run and starts Rigwell on
// it, which holds the claim with it. The package is the folder given, else
// the one SETUP.EXE lies in, or, in a one-file setup, the package SETUP.EXE carries: its
// checksums are checked before anything is written, and it is unpacked into a private
// temporary folder. Rigwell runs from that folder too when the package lies on a disk that
// the user will change (the program on it would go with the disk), else from SETUP.EXE's own.
// SETUP.EXE puts the package's SETUP.LST into the Windows directory (or removes one left
// there when the package has none) and the removal utility RWUNINST.EXE beside it, where it
// stays for the installations that name it; makes the run's own empty installation log in
// the runs folder; starts Rigwell with the source directory, the log and the Windows
// directory's RWUNINST.EXE, and switches of its own command line after them; and ends with
// Rigwell's exit code once it has removed SETUP.LST and its private folder again. Each of its
// own failures is told in a message box and ends it with a code from 90 up. Its switches are
// Rigwell's (/quiet, /passive, /dir=, /log=, /?): it checks them before it does anything,
// shows no box of its own in an unattended run, and writes its failures and Rigwell's exit
// code into the diagnostic log.
#include "base/diagnostic_log_win32.h"
#include "common/system_text_win32.h"
#include "base/exit_codes.h"
#include "base/installation_win32.h"
#include "base/platform_win32.h"
#include "base/switches.h"
#include "base/text.h"
#include "files/bundle.h"
#include "resources/text_table.h"
#include "setup/stage_command.h"

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

// GCC 12 warns falsely about joined strings at -O3 (its bug 105329).
#pragma GCC diagnostic ignored "-Wrestrict"

// The mark that RWPACK fills in when it makes a one-file setup of this program.
volatile rigwell::BundleMark gBundleMark = {{'R', 'W', 'B', 'U', 'N', 'D', 'L', 'E', '-', 'M', 'A', 'R', 'K', '-', '1', '\0'}, 0};

namespace {

using rigwell::RunSwitches;
using rigwell::stage::StageCommand;

// Exit codes of the first stage's own failures.
enum Failure {
    kBadCommand = 90,
    kListNotCopied = 91,
    kLogNotMade = 92,
    kNotStarted = 93,
    kRemovalNotPlaced = 94,
    kDamaged = 95,
    kNotUnpacked = 96,
    kNotBegun = 97,  // another installation runs, or an interrupted one is left
};

const char kTitle[] = "Setup";

std::string Join(const std::string& folder, const std::string& name) {
    return !folder.empty() && folder.back() == '\\' ? folder + name : folder + "\\" + name;
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

std::string OwnPath() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    return path;
}

// The folder of a path; a drive's root keeps its backslash.
std::string FolderOf(const std::string& path) {
    std::string folder = path.substr(0, path.find_last_of('\\'));
    return folder.size() == 2 && folder[1] == ':' ? folder + "\\" : folder;
}

bool IsFolder(const std::string& path) {
    DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// A copy of `from` at `to`, unless the same file is there already (it may be running then).
bool PutInPlace(const std::string& from, const std::string& to) {
    std::string bytes = rigwell::FileContents(from);
    if (bytes.empty()) {
        if (GetLastError() == ERROR_SUCCESS) SetLastError(ERROR_FILE_NOT_FOUND);
        return false;
    }
    return rigwell::FileContents(to) == bytes || CopyFileA(from.c_str(), to.c_str(), FALSE);
}

// The one-file setup read from its own file.
class OwnFile : public rigwell::BundleSource {
public:
    explicit OwnFile(const std::string& path) {
        file_ = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
    }
    ~OwnFile() override {
        if (file_ != INVALID_HANDLE_VALUE) CloseHandle(file_);
    }
    OwnFile(const OwnFile&) = delete;
    OwnFile& operator=(const OwnFile&) = delete;
    uint64_t Size() override {
        LARGE_INTEGER size{};
        return file_ != INVALID_HANDLE_VALUE && GetFileSizeEx(file_, &size) ? static_cast<uint64_t>(size.QuadPart) : 0;
    }
    bool ReadAt(uint64_t offset, void* into, size_t count) override {
        OVERLAPPED at{};
        at.Offset = static_cast<DWORD>(offset);
        at.OffsetHigh = static_cast<DWORD>(offset >> 32);
        DWORD got = 0;
        return file_ != INVALID_HANDLE_VALUE && ReadFile(file_, into, static_cast<DWORD>(count), &got, &at) &&
               got == count;
    }

private:
    HANDLE file_;
};

class FirstStage {
public:
    explicit FirstStage(const RunSwitches& switches) : switches_(switches) {}
    ~FirstStage() { CleanUp(); }

    // The diagnostic log, when the switches ask for one; its full path goes on to Rigwell.
    int OpenLog(const std::string& commandLine) {
        if (switches_.log.empty()) return 0;
        char full[MAX_PATH] = {};
        DWORD length = GetFullPathNameA(switches_.log.c_str(), MAX_PATH, full, nullptr);
        if (length == 0 || length >= MAX_PATH)
            return RefuseCommand("Setup cannot use the diagnostic log's name '" + switches_.log + "'.", GetLastError());
        switches_.log = full;
        diagnostics_ = std::make_unique<rigwell::FileDiagnosticLog>(switches_.log, "SETUP");
        if (!diagnostics_->Opened()) {
            DWORD error = diagnostics_->Error();
            diagnostics_.reset();
            return RefuseCommand("Setup could not open the diagnostic log '" + switches_.log + "'.", error);
        }
        Log("start " + rigwell::OneLine(commandLine));
        return 0;
    }

    int Run(const StageCommand& command) {
        if (int refused = Begin()) return refused;
        if (int failed = FindPackage(command)) return failed;
        if (int failed = PlaceList()) return failed;
        if (int failed = PlaceRemovalUtility()) return failed;
        if (int failed = MakeLog()) return failed;
        int code = StartRigwell(rigwell::SwitchText(switches_));
        Log("exit code " + std::to_string(code));
        return code;
    }

    // A failure of its own: told in a box unless the run is unattended, and in the log.
    int Refuse(int code, const std::string& text, DWORD error = ERROR_SUCCESS) const {
        std::string message = error == ERROR_SUCCESS ? text : common::SystemText(error) + "\n\n" + text;
        Log("failure " + rigwell::OneLine(message));
        if (!switches_.Unattended()) MessageBoxA(nullptr, message.c_str(), kTitle, MB_OK | MB_ICONSTOP | MB_SETFOREGROUND);
        Log("exit code " + std::to_string(code));
        return code;
    }
    void Log(const std::string& record) const {
        if (diagnostics_) diagnostics_->Write(record);
    }

    // Nothing is touched while another installation runs or an interrupted one is left.
    int Begin() const {
        using rigwell::InstallationStart;
        const bool unattended = switches_.Unattended();
        InstallationStart start =
            rigwell::BeginInstallation({unattended, [this](const std::string& line) { Log(line); }, switches_.log});
        if (start == InstallationStart::Begun) return 0;
        int code = !unattended ? int{kNotBegun}
                   : start == InstallationStart::Busy ? int{rigwell::kExitRefused}
                                                      : int{rigwell::kExitNotUndone};
        Log("exit code " + std::to_string(code));
        return code;
    }

    // A command line it cannot use: nothing has been changed.
    int RefuseCommand(const std::string& text, DWORD error = ERROR_SUCCESS) const {
        return Refuse(switches_.Unattended() ? int{rigwell::kExitRefused} : int{kBadCommand}, text, error);
    }

private:
    // The package, and the folder Rigwell runs from.
    int FindPackage(const StageCommand& command) {
        const std::string own = OwnPath();
        stageFolder_ = FolderOf(own);
        if (gBundleMark.fileSize != 0) return Unpack(own);
        package_ = command.package.empty() ? stageFolder_ : command.package;
        while (package_.size() > 3 && package_.back() == '\\') package_.pop_back();
        if (!IsFolder(package_))
            return Refuse(kBadCommand, "The package folder '" + package_ + "' was not found.", GetLastError());
        workFolder_ = package_;
        // From a disk the user will change, Rigwell runs from a copy.
        char full[MAX_PATH] = {};
        GetFullPathNameA(package_.c_str(), MAX_PATH, full, nullptr);
        std::string root = std::string(full).substr(0, 3);
        UINT type = GetDriveTypeA(root.c_str());
        if (type != DRIVE_REMOVABLE && type != DRIVE_CDROM) return 0;
        if (int failed = MakePrivateFolder()) return failed;
        for (const char* name : {"Rigwell.exe", "RWKIT32.DLL"})
            if (!CopyFileA(Join(stageFolder_, name).c_str(), Join(private_, name).c_str(), FALSE))
                return Refuse(kNotUnpacked, "Setup could not copy '" + Join(stageFolder_, name) + "' to '" + private_ + "'.",
                              GetLastError());
        secondStage_ = private_;
        return 0;
    }

    int MakePrivateFolder() {
        char temp[MAX_PATH] = {};
        GetTempPathA(MAX_PATH, temp);
        for (int n = 0; n < 1000; ++n) {
            std::string folder = Join(temp, "RWSETUP." + std::to_string(GetCurrentProcessId()) + "." + std::to_string(n));
            if (CreateDirectoryA(folder.c_str(), nullptr)) {
                private_ = folder;
                return 0;
            }
            if (GetLastError() != ERROR_ALREADY_EXISTS) break;
        }
        return Refuse(kNotUnpacked, "Setup could not make a folder for its files in '" + std::string(temp) + "'.",
                      GetLastError());
    }

    // Checks every part of the package this program carries, then unpacks it.
    int Unpack(const std::string& own) {
        OwnFile self(own);
        std::vector<rigwell::BundleEntry> entries;
        switch (rigwell::ReadBundle(self, gBundleMark.fileSize, entries)) {
        case rigwell::BundleState::Sound: break;
        case rigwell::BundleState::Cut:
            return Refuse(kDamaged, "This setup program is incomplete: it is shorter than it was made, as a download "
                                    "that did not finish leaves it.\n\nNothing was installed. Download or copy '" +
                                        own + "' again.");
        case rigwell::BundleState::Damaged:
            return Refuse(kDamaged, "This setup program is damaged: a part of it does not match its checksum.\n\n"
                                    "Nothing was installed. Download or copy '" + own + "' again.");
        }
        if (int failed = MakePrivateFolder()) return failed;
        for (const rigwell::BundleEntry& entry : entries) {
            const std::string path = Join(private_, entry.name);
            HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
            if (file == INVALID_HANDLE_VALUE)
                return Refuse(kNotUnpacked, "Setup could not unpack '" + path + "'.", GetLastError());
            DWORD error = ERROR_SUCCESS;
            bool whole = rigwell::InflateEntry(self, entry, [&](const void* bytes, size_t count) {
                DWORD put = 0;
                if (WriteFile(file, bytes, static_cast<DWORD>(count), &put, nullptr) && put == count) return true;
                error = GetLastError();
                return false;
            });
            FILETIME time{static_cast<DWORD>(entry.fileTime), static_cast<DWORD>(entry.fileTime >> 32)};
            SetFileTime(file, nullptr, nullptr, &time);
            CloseHandle(file);
            if (!whole) return Refuse(kNotUnpacked, "Setup could not unpack '" + path + "'.", error);
        }
        package_ = secondStage_ = private_;
        bundled_ = true;
        // Not the private folder: what Rigwell starts would keep it from being removed.
        char temp[MAX_PATH] = {};
        GetTempPathA(MAX_PATH, temp);
        workFolder_ = temp;
        return 0;
    }

    int PlaceList() {
        char windows[MAX_PATH] = {};
        GetWindowsDirectoryA(windows, MAX_PATH);
        windows_ = windows;
        list_ = Join(windows_, "SETUP.LST");
        const std::string packageList = Join(package_, "SETUP.LST");
        if (GetFileAttributesA(packageList.c_str()) == INVALID_FILE_ATTRIBUTES) {
            // Rigwell then tells that the package has none.
            DeleteFileA(list_.c_str());
            return 0;
        }
        if (!CopyFileA(packageList.c_str(), list_.c_str(), FALSE))
            return Refuse(kListNotCopied, "Setup could not copy '" + packageList + "' to '" + list_ + "'.",
                          GetLastError());
        listPlaced_ = true;
        return 0;
    }

    int PlaceRemovalUtility() {
        removal_ = Join(windows_, "RWUNINST.EXE");
        const std::string source = Join(bundled_ ? private_ : stageFolder_, "RWUNINST.EXE");
        if (!PutInPlace(source, removal_))
            return Refuse(kRemovalNotPlaced,
                          "Setup could not put the removal utility '" + source + "' in place as '" + removal_ + "'.",
                          GetLastError());
        return 0;
    }

    int MakeLog() {
        log_ = rigwell::NewRunLog();
        if (log_.empty())
            return Refuse(kLogNotMade, "Setup could not create the installation log in '" + rigwell::RunsFolder() + "'.",
                          GetLastError());
        return 0;
    }

    int StartRigwell(const std::string& passOn) {
        const std::string rigwell = Join(secondStage_.empty() ? stageFolder_ : secondStage_, "Rigwell.exe");
        std::string command = Quoted(rigwell) + " " + Quoted(package_) + " " + Quoted(log_) + " " + Quoted(removal_);
        if (!passOn.empty()) command += " " + passOn;
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION started{};
        if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, workFolder_.c_str(), &startup,
                            &started))
            return Refuse(kNotStarted, "Setup could not start '" + rigwell + "'.", GetLastError());
        CloseHandle(started.hThread);
        WaitForSingleObject(started.hProcess, INFINITE);
        DWORD code = kNotStarted;
        GetExitCodeProcess(started.hProcess, &code);
        CloseHandle(started.hProcess);
        return static_cast<int>(code);
    }

    // Whatever the end: SETUP.LST out of the Windows directory, the private folder gone.
    void CleanUp() {
        if (listPlaced_) DeleteFileA(list_.c_str());
        if (private_.empty()) return;
        for (int attempt = 0; attempt < 20; ++attempt) {
            WIN32_FIND_DATAA found;
            HANDLE search = FindFirstFileA(Join(private_, "*").c_str(), &found);
            if (search != INVALID_HANDLE_VALUE) {
                do {
                    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                        DeleteFileA(Join(private_, found.cFileName).c_str());
                } while (FindNextFileA(search, &found));
                FindClose(search);
            }
            if (RemoveDirectoryA(private_.c_str()) || GetLastError() == ERROR_FILE_NOT_FOUND) return;
            Sleep(100);
        }
    }

    std::string stageFolder_;  // where SETUP.EXE lies
    std::string package_;      // the source directory Rigwell is given
    std::string secondStage_;  // where Rigwell runs from when not stageFolder_
    std::string workFolder_;   // Rigwell's current directory
    std::string private_;      // the private temporary folder, when one was made
    std::string windows_, list_, removal_, log_;
    bool listPlaced_ = false;
    bool bundled_ = false;
    RunSwitches switches_;
    std::unique_ptr<rigwell::FileDiagnosticLog> diagnostics_;
};

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    const std::string arguments = rigwell::ArgumentsOf(GetCommandLineA());
    StageCommand command = rigwell::stage::ParseStageCommand(arguments);
    RunSwitches switches = rigwell::ParseSwitches(command.passOn);
    if (switches.usage) {
        MessageBoxA(nullptr, rigwell::SetupUsageText().c_str(), kTitle, MB_OK | MB_ICONINFORMATION | MB_SETFOREGROUND);
        return rigwell::kExitRefused;
    }
    FirstStage stage(switches);
    if (int failed = stage.OpenLog(arguments)) return failed;
    if (!command.fault.empty())
        return stage.RefuseCommand("Setup cannot use its command line: " + command.fault +
                                   ".\n\nStart it as SETUP.EXE, or SETUP.EXE followed by a package folder.");
    if (!switches.fault.empty()) {
        stage.Log("switches refused: " + rigwell::OneLine(switches.fault));
        return stage.RefuseCommand(*rigwell::BuiltInTexts().Text(rigwell::kTextInvalidCommandLine));
    }
    return stage.Run(command);
}
