// How a run was asked for by its switches, and what the end of the run needs to know of it:
// the diagnostic log, the code an unattended run ends with, and whether files were left out.
#pragma once

#include "base/diagnostic_log.h"
#include "base/switches.h"

#include <cstdint>
#include <optional>
#include <string>

namespace rigwell {

struct Attendance {
    Presence presence = Presence::Interactive;
    // /dir=, the destination of an unattended run; "" when not given.
    std::string dir;
    // The diagnostic log's path, handed on to the removal utility; "" when none.
    std::string logFile;
    // Where the run's records go; null when no log was asked for.
    DiagnosticLog* log = nullptr;
    // What makes the switches unusable that their text does not show (a diagnostic log that
    // cannot be opened); the command line is refused then.
    std::string fault;
    // Set by the first unattended answer that ends the run: the code it ends with.
    std::optional<int16_t> unattendedCode;
    // An unattended answer is ending the run; no other answer ends it again.
    bool ending = false;

    bool Unattended() const { return presence != Presence::Interactive; }
    void Write(const std::string& record) const {
        if (log) log->Write(record);
    }
};

}  // namespace rigwell
