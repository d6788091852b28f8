#include "base/diagnostic_log_win32.h"

#include <cstdio>

namespace rigwell {

FileDiagnosticLog::FileDiagnosticLog(const std::string& path, const std::string& program) : program_(program) {
    // Appending writes go to the file's end whoever else writes to it meanwhile.
    file_.Reset(CreateFileA(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file_) error_ = GetLastError();
}

void FileDiagnosticLog::Write(const std::string& record) {
    if (!Opened()) return;
    SYSTEMTIME now;
    GetLocalTime(&now);
    char stamp[40];
    std::snprintf(stamp, sizeof stamp, "%04u-%02u-%02u %02u:%02u:%02u.%03u ", now.wYear, now.wMonth, now.wDay,
                  now.wHour, now.wMinute, now.wSecond, now.wMilliseconds);
    // One write a line, so that lines of two programs never mix.
    std::string line = stamp + program_ + " " + record + "\r\n";
    DWORD written = 0;
    WriteFile(file_.get(), line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
}

}  // namespace rigwell
