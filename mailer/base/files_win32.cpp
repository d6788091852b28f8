/*
 * Asks Windows for the current folder and writes files; a failed query gives an empty string, a
 * failed write throws.
 */
#include "base/files_win32.h"

#include "base/run_error.h"

#include <windows.h>

namespace postvane {

std::string CurrentFolderPath() {
    char folder[MAX_PATH] = {};
    DWORD n = GetCurrentDirectoryA(MAX_PATH, folder);
    // For a path too long for the buffer, n is the size needed, above MAX_PATH, so the result is
    // empty.
    return n && n < MAX_PATH ? std::string(folder, n) : std::string();
}

void WriteWholeFile(const std::string& name, const std::string& bytes) {
    HANDLE file = CreateFileA(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) throw RunError(static_cast<long>(GetLastError()), "cannot create " + name);
    DWORD written = 0;
    DWORD error = 0;
    if (!WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr))
        error = GetLastError();
    else if (written != bytes.size())
        error = ERROR_DISK_FULL;
    // The handle is closed even after a failed write, whose error outranks one from closing.
    if (!CloseHandle(file) && !error) error = GetLastError();
    if (error) throw RunError(static_cast<long>(error), "cannot write " + name);
}

}  // namespace postvane
