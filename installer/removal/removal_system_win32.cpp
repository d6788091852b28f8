#include "removal/removal_system_win32.h"

#include "base/kept_failure_win32.h"
#include "base/handles_win32.h"
#include "base/platform_win32.h"
#include "common/system_text_win32.h"

#include <ole2.h>
#include <shlobj.h>

namespace rigwell::removal {

namespace {

using common::SystemText;

// Takes an error code already fetched, because a further system call may replace the last error.
// The outcomes with a name of their own carry no text; any other code becomes Failed with the
// system's text.
Result Failure(DWORD code) {
    switch (code) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: return {Outcome::Missing, ""};
    case ERROR_DIR_NOT_EMPTY: return {Outcome::NotEmpty, ""};
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: return {Outcome::InUse, ""};
    case ERROR_ACCESS_DENIED: return {Outcome::Denied, ""};
    default: return {Outcome::Failed, SystemText(code)};
    }
}

// The root of a key path and the rest ("" for the root itself); false for another root.
bool SplitKey(const std::string& key, HKEY& root, std::string& rest) {
    static const struct {
        const char* name;
        HKEY key;
    } roots[] = {{"HKEY_CLASSES_ROOT", HKEY_CLASSES_ROOT},
                 {"HKEY_CURRENT_USER", HKEY_CURRENT_USER},
                 {"HKEY_LOCAL_MACHINE", HKEY_LOCAL_MACHINE},
                 {"HKEY_USERS", HKEY_USERS}};
    // "HKEY_CURRENT_USER\Software\T" gives the root's name and the rest "Software\T". Without a
    // backslash `cut` is npos, so substr takes the whole string as the name and the rest is empty.
    size_t cut = key.find('\\');
    std::string name = key.substr(0, cut);
    for (const auto& r : roots) {
        if (lstrcmpiA(name.c_str(), r.name) != 0) continue;
        root = r.key;
        rest = cut == std::string::npos ? "" : key.substr(cut + 1);
        return true;
    }
    return false;
}

// A key opened by its full path, closed when it goes; Opened() is the system's result.
class Key {
public:
    Key(const std::string& path, REGSAM access) {
        HKEY root;
        std::string rest;
        result_ = SplitKey(path, root, rest) ? RegOpenKeyExA(root, rest.c_str(), 0, access, key_.Out())
                                             : ERROR_INVALID_PARAMETER;
    }
    LONG Opened() const { return result_; }
    HKEY Handle() const { return key_.get(); }

private:
    RegistryKey key_;
    LONG result_;
};

}  // namespace

void HandleWaitingMessages() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
        // Raised after the dispatch has returned, so the exception does not cross the system's
        // frames. The messages behind it stay in the queue.
        RaiseWindowFailure();
    }
}

bool WaitHandlingMessages(HANDLE handle, uint32_t milliseconds) {
    const DWORD start = GetTickCount();
    for (;;) {
        // Unsigned subtraction stays right when the tick count wraps: a start of 0xFFFFFFF0 and a
        // present count of 0x10 give 0x20, or 32 ms.
        DWORD passed = GetTickCount() - start;
        // One last look at the handle, so a process that ended just as the time ran out still
        // counts. With `milliseconds` 0 this is the whole wait.
        if (passed >= milliseconds) return WaitForSingleObject(handle, 0) == WAIT_OBJECT_0;
        // Waits for the time that is left, not the full time again; otherwise a steady flow of
        // messages could prolong the wait without end.
        DWORD woken = MsgWaitForMultipleObjects(1, &handle, FALSE, milliseconds - passed, QS_ALLINPUT);
        if (woken == WAIT_OBJECT_0) return true;
        if (woken != WAIT_OBJECT_0 + 1) return WaitForSingleObject(handle, 0) == WAIT_OBJECT_0;
        // The queue has to be emptied before the next wait, which wakes for newly arrived input
        // and not for messages already seen there.
        HandleWaitingMessages();
    }
}

bool Win32RemovalSystem::ReadFile(const std::string& path, std::string& bytes, std::string& error) {
    FileHandle file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        error = SystemText(GetLastError());
        return false;
    }
    bytes.clear();
    char buffer[65536];
    DWORD got = 0;
    bool ok = true;
    while ((ok = ::ReadFile(file.get(), buffer, sizeof buffer, &got, nullptr) != FALSE) && got > 0)
        bytes.append(buffer, got);
    if (!ok) error = SystemText(GetLastError());
    return ok;
}

Result Win32RemovalSystem::RemoveFile(const std::string& path) {
    if (DeleteFileA(path.c_str())) return {};
    // Fetched at once, because GetFileAttributesA below may overwrite the last error.
    DWORD code = GetLastError();
    // A read-only file of the installation goes too.
    DWORD attributes = GetFileAttributesA(path.c_str());
    // Access is also denied for directories and by permissions; the retry is made just for a file
    // marked read-only.
    if (code == ERROR_ACCESS_DENIED && attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) &&
        !(attributes & FILE_ATTRIBUTE_DIRECTORY) &&
        SetFileAttributesA(path.c_str(), attributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY))) {
        if (DeleteFileA(path.c_str())) return {};
        code = GetLastError();
        // The file stays after all, so it gets its read-only mark back.
        SetFileAttributesA(path.c_str(), attributes);
    }
    return Failure(code);
}

Result Win32RemovalSystem::RestoreFile(const std::string& backup, const std::string& path) {
    if (GetFileAttributesA(backup.c_str()) == INVALID_FILE_ATTRIBUTES) return {Outcome::Missing, ""};
    // Whatever stands there now goes, a read-only file too; the backup keeps its own date and
    // attributes as it moves.
    DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
        SetFileAttributesA(path.c_str(), attributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
    if (MoveFileExA(backup.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED)) return {};
    DWORD code = GetLastError();
    if (attributes != INVALID_FILE_ATTRIBUTES) SetFileAttributesA(path.c_str(), attributes);
    // The backup is there: a file that cannot be reached is no file that is missing.
    Result r = Failure(code);
    return r.outcome == Outcome::Missing ? Result{Outcome::Failed, SystemText(code)} : r;
}

Result Win32RemovalSystem::RewriteFile(const std::string& path, const std::string& bytes) {
    const std::string fresh = path + ".NEW";
    HANDLE file = CreateFileA(fresh.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return Failure(GetLastError());
    DWORD written = 0;
    BOOL wrote = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                 written == bytes.size() && FlushFileBuffers(file);
    DWORD code = wrote ? ERROR_SUCCESS : GetLastError();
    CloseHandle(file);
    if (wrote && MoveFileExA(fresh.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return {};
    if (wrote) code = GetLastError();
    DeleteFileA(fresh.c_str());
    return Failure(code);
}

Result Win32RemovalSystem::RemoveEmptyDirectory(const std::string& path) {
    if (RemoveDirectoryA(path.c_str())) return {};
    return Failure(GetLastError());
}

Result Win32RemovalSystem::ListDirectory(const std::string& path, std::vector<std::string>& names) {
    names.clear();
    DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return Failure(GetLastError());
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) return {Outcome::Missing, ""};
    WIN32_FIND_DATAA found;
    FileSearch search(FindFirstFileA((path + "\\*").c_str(), &found));
    if (!search) {
        DWORD code = GetLastError();
        return code == ERROR_FILE_NOT_FOUND ? Result{} : Failure(code);
    }
    do {
        std::string name = found.cFileName;
        if (name != "." && name != "..") names.push_back(name);
    } while (FindNextFileA(search.get(), &found));
    return {};
}

std::string Win32RemovalSystem::LongPath(const std::string& path) {
    char buffer[MAX_PATH * 4];
    DWORD length = GetLongPathNameA(path.c_str(), buffer, sizeof buffer);
    // GetLongPathNameA returns 0 on failure, such as for a path that does not exist, and the size
    // needed when the buffer is too small. Both cases return the path as it was given.
    return length == 0 || length >= sizeof buffer ? path : std::string(buffer, length);
}

std::string Win32RemovalSystem::ProgramsFolder() {
    static const auto folderPath = SystemRoutine<decltype(&SHGetFolderPathA)>("shell32.dll", "SHGetFolderPathA");
    char path[MAX_PATH] = {};
    if (!folderPath || FAILED(folderPath(nullptr, CSIDL_PROGRAMS, nullptr, SHGFP_TYPE_CURRENT, path))) return "";
    return path;
}

std::optional<RemovalSystem::Value> Win32RemovalSystem::QueryValue(const std::string& key, const std::string& name) {
    Key k(key, KEY_QUERY_VALUE);
    if (k.Opened() != ERROR_SUCCESS) return std::nullopt;
    DWORD type = 0, size = 0;
    if (RegQueryValueExA(k.Handle(), name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return std::nullopt;
    Value value;
    value.type = type;
    // The data is kept as raw bytes: the number 2 comes back as 02 00 00 00, and a stored string
    // includes its terminating zero if it was written with one.
    value.data.resize(size);
    if (RegQueryValueExA(k.Handle(), name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(value.data.data()), &size) !=
        ERROR_SUCCESS)
        return std::nullopt;
    value.data.resize(size);
    return value;
}

std::vector<std::string> Win32RemovalSystem::Subkeys(const std::string& key) {
    std::vector<std::string> names;
    Key k(key, KEY_ENUMERATE_SUB_KEYS);
    if (k.Opened() != ERROR_SUCCESS) return names;
    for (DWORD i = 0;; ++i) {
        char name[256];
        // The call replaces `size` with the name's length, so it is reset for each key. A key's
        // name has at most 255 characters, which leaves room for the zero.
        DWORD size = sizeof name;
        if (RegEnumKeyExA(k.Handle(), i, name, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        names.emplace_back(name, size);
    }
    return names;
}

Result Win32RemovalSystem::SetNumber(const std::string& key, const std::string& name, uint32_t value) {
    // Opens an existing key and does not create one, so a key that is gone gives Missing.
    Key k(key, KEY_SET_VALUE);
    if (k.Opened() != ERROR_SUCCESS) return Failure(static_cast<DWORD>(k.Opened()));
    LONG r = RegSetValueExA(k.Handle(), name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    return r == ERROR_SUCCESS ? Result{} : Failure(static_cast<DWORD>(r));
}

Result Win32RemovalSystem::SetValue(const std::string& key, const std::string& name, const Value& value) {
    HKEY root;
    std::string rest;
    if (!SplitKey(key, root, rest)) return Failure(ERROR_INVALID_PARAMETER);
    HKEY made = nullptr;
    LONG r = RegCreateKeyExA(root, rest.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &made, nullptr);
    if (r != ERROR_SUCCESS) return Failure(static_cast<DWORD>(r));
    r = RegSetValueExA(made, name.c_str(), 0, value.type, reinterpret_cast<const BYTE*>(value.data.data()),
                       static_cast<DWORD>(value.data.size()));
    RegCloseKey(made);
    return r == ERROR_SUCCESS ? Result{} : Failure(static_cast<DWORD>(r));
}

Result Win32RemovalSystem::DeleteValue(const std::string& key, const std::string& name) {
    Key k(key, KEY_SET_VALUE);
    if (k.Opened() != ERROR_SUCCESS) return Failure(static_cast<DWORD>(k.Opened()));
    LONG r = RegDeleteValueA(k.Handle(), name.c_str());
    return r == ERROR_SUCCESS ? Result{} : Failure(static_cast<DWORD>(r));
}

Result Win32RemovalSystem::DeleteKey(const std::string& key, bool withValues) {
    size_t cut = key.rfind('\\');
    // A root by itself has no parent to delete it from.
    if (cut == std::string::npos) return {Outcome::Failed, SystemText(ERROR_INVALID_PARAMETER)};
    {
        // RegDeleteKeyA refuses a key with subkeys but deletes values without asking, so both are
        // counted first. The block closes the key again before it is deleted.
        Key k(key, KEY_QUERY_VALUE);
        if (k.Opened() != ERROR_SUCCESS) return Failure(static_cast<DWORD>(k.Opened()));
        DWORD subkeys = 0, values = 0;
        LONG r = RegQueryInfoKeyA(k.Handle(), nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, &values, nullptr,
                                  nullptr, nullptr, nullptr);
        if (r != ERROR_SUCCESS) return Failure(static_cast<DWORD>(r));
        if (subkeys > 0 || (values > 0 && !withValues)) return {Outcome::NotEmpty, ""};
    }
    // For "HKEY_CURRENT_USER\Software\T" this opens "HKEY_CURRENT_USER\Software", and T is deleted
    // from it.
    Key parent(key.substr(0, cut), KEY_WRITE);
    if (parent.Opened() != ERROR_SUCCESS) return Failure(static_cast<DWORD>(parent.Opened()));
    LONG r = RegDeleteKeyA(parent.Handle(), key.substr(cut + 1).c_str());
    return r == ERROR_SUCCESS ? Result{} : Failure(static_cast<DWORD>(r));
}

int Win32RemovalSystem::UnregisterLibrary(const std::string& path) {
    static const auto initialize = SystemRoutine<decltype(&OleInitialize)>("ole32.dll", "OleInitialize");
    static const auto uninitialize = SystemRoutine<decltype(&OleUninitialize)>("ole32.dll", "OleUninitialize");
    if (!initialize || !uninitialize || FAILED(initialize(nullptr))) return 2;
    int result = 0;
    if (Library module{LoadLibraryExA(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH)}; !module) {
        result = 3;
    } else {
        using Unregister = HRESULT WINAPI();
        FARPROC entry = GetProcAddress(module.get(), "DllUnregisterServer");
        if (!entry)
            result = 4;
        else if (FAILED(reinterpret_cast<Unregister*>(reinterpret_cast<void (*)()>(entry))()))
            result = 5;
    }
    uninitialize();
    return result;
}

RemovalSystem::Run Win32RemovalSystem::RunAndWait(const std::string& commandLine, uint32_t milliseconds,
                                                  std::string& error) {
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWMINNOACTIVE;
    PROCESS_INFORMATION started{};
    std::string line = commandLine;
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &started)) {
        error = SystemText(GetLastError());
        return Run::NotStarted;
    }
    KernelHandle thread(started.hThread), process(started.hProcess);
    return WaitHandlingMessages(process.get(), milliseconds) ? Run::Ended : Run::StillRunning;
}

bool Win32RemovalSystem::WaitForProcess(uint32_t id, uint32_t milliseconds) {
    KernelHandle process(OpenProcess(SYNCHRONIZE, FALSE, id));
    // No such process: it has ended already.
    return !process || WaitHandlingMessages(process.get(), milliseconds);
}

uint32_t Win32RemovalSystem::Milliseconds() { return GetTickCount(); }

}  // namespace rigwell::removal
