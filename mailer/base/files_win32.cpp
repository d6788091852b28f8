#include "base/files_win32.h"

#include "base/system_error_win32.h"

#include <windows.h>

namespace postvane {

namespace {

// What failed, with the system's reason ("cannot create C:\Mail\Temp.msg: Access is denied.").
[[noreturn]] void Fail(DWORD code, const std::string& what) {
    throw RunError(static_cast<long>(code), what + ": " + SystemError(code).what());
}

}  // namespace

std::string CurrentFolderPath() {
    char folder[MAX_PATH] = {};
    DWORD n = GetCurrentDirectoryA(MAX_PATH, folder);
    // For a path too long for the buffer, n is the size needed, above MAX_PATH, so the result is
    // empty.
    return n && n < MAX_PATH ? std::string(folder, n) : std::string();
}

void EnsureFolder(const std::string& folder) {
    if (CreateDirectoryA(folder.c_str(), nullptr)) return;
    DWORD code = GetLastError();
    if (code != ERROR_ALREADY_EXISTS) Fail(code, "cannot create " + folder);
}

std::optional<std::string> ReadWholeFile(const std::string& name) {
    HANDLE file = CreateFileA(name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return std::nullopt;
    std::string bytes;
    char buffer[64 * 1024];
    DWORD got = 0;
    bool ok;
    while ((ok = ReadFile(file, buffer, sizeof buffer, &got, nullptr)) && got > 0) bytes.append(buffer, got);
    CloseHandle(file);
    if (!ok) return std::nullopt;
    return bytes;
}

void WriteWholeFile(const std::string& name, const std::string& bytes) {
    HANDLE file = CreateFileA(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        DWORD code = GetLastError();
        Fail(code, "cannot create " + name);
    }
    DWORD written = 0;
    DWORD error = 0;
    if (!WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr))
        error = GetLastError();
    else if (written != bytes.size())
        error = ERROR_DISK_FULL;
    if (!CloseHandle(file) && !error) error = GetLastError();
    if (error) Fail(error, "cannot write " + name);
}

}  // namespace postvane
