#include "core/job_folder_win32.h"

#include "base/files_win32.h"
#include "base/run_error.h"
#include "core/job_files.h"
#include "core/run_and_wait_win32.h"

#include <shlobj.h>

namespace postvane {

namespace {

constexpr char kTurnName[] = "Local\\Postvane.JobFiles";

// The user's local application data as the shell names it; empty when it names none. The
// shell's library is loaded when first needed: linked, it would be loaded at every start of
// the program, most of which send nothing, and it is a good part of the start-up time.
std::string LocalAppData() {
    using GetFolderPath = HRESULT(WINAPI*)(HWND, int, HANDLE, DWORD, LPSTR);
    static const GetFolderPath get = [] {
        HMODULE shell = LoadLibraryA("shell32.dll");
        FARPROC found = shell ? GetProcAddress(shell, "SHGetFolderPathA") : nullptr;
        return reinterpret_cast<GetFolderPath>(reinterpret_cast<void (*)()>(found));
    }();
    char folder[MAX_PATH] = {};
    if (!get || FAILED(get(nullptr, CSIDL_LOCAL_APPDATA | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, folder)))
        return {};
    return folder;
}

}  // namespace

UserJobFolder::UserJobFolder(std::string folder)
    : folder_(std::move(folder)), turn_(CreateMutexA(nullptr, FALSE, kTurnName)) {}

std::string UserJobFolder::Path() {
    if (!folder_.empty()) return folder_;
    std::string local = LocalAppData();
    return local.empty() ? local : local + "\\Postvane";
}

void UserJobFolder::Write(const std::string& name, const std::string& bytes) {
    std::string folder = Path();
    if (folder.empty()) throw RunError(ERROR_PATH_NOT_FOUND, "the user has no local application data folder");
    EnsureFolder(folder);
    WriteWholeFile(folder + "\\" + name, bytes);
}

// Without the mutex (the system would not make it) a send goes on without waiting its turn.
void UserJobFolder::Claim() {
    if (!turn_) return;
    WaitHandlingMessages(turn_.get());
    ++claims_;
}

void UserJobFolder::Release() {
    if (claims_ == 0) return;
    --claims_;
    ReleaseMutex(turn_.get());
}

void UserJobFolder::DeleteJobFiles() {
    bool taken = false;
    if (turn_) {
        DWORD waited = WaitForSingleObject(turn_.get(), 0);
        if (waited != WAIT_OBJECT_0 && waited != WAIT_ABANDONED) return;  // another send's files
        taken = true;
    }
    std::string folder = Path();
    if (!folder.empty()) {
        DeleteFileA((folder + "\\" + kJobFileName).c_str());
        DeleteFileA((folder + "\\" + kMessageFileName).c_str());
    }
    if (taken) ReleaseMutex(turn_.get());
}

}  // namespace postvane
