// The diagnostic log in a file: each record appended as one line, after the local time and
// the program's name, with CR LF. The file is shared, so that the programs of one
// installation write into it together.
#pragma once

#include "base/diagnostic_log.h"
#include "base/handles_win32.h"

#include "base/win32.h"

#include <string>

namespace rigwell {

class FileDiagnosticLog : public DiagnosticLog {
public:
    // Opens the file for appending, creating it when it is missing.
    FileDiagnosticLog(const std::string& path, const std::string& program);

    // False when the file could not be opened; `Error` then holds the system's error.
    bool Opened() const { return static_cast<bool>(file_); }
    DWORD Error() const { return error_; }
    void Write(const std::string& record) override;

private:
    FileHandle file_;
    DWORD error_ = ERROR_SUCCESS;
    std::string program_;
};

}  // namespace rigwell
