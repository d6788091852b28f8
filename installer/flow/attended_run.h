// The ports of a run as its switches ask for them: an interactive run shows every window and
// box, with each box and its answer in the diagnostic log; an unattended one answers them by
// the fixed answers and shows, with /passive, only the progress windows.
#pragma once

#include "base/diagnostic_log.h"
#include "base/run.h"
#include "base/switches.h"
#include "ui/unattended_screen.h"

#include <string>

namespace rigwell {

class AttendedPorts {
public:
    // `shown` and `windows` are the real message boxes and windows; `log` takes the records.
    AttendedPorts(const RunSwitches& switches, Dialogue& shown, Screen& windows, DiagnosticLog& log);
    AttendedPorts(const AttendedPorts&) = delete;
    AttendedPorts& operator=(const AttendedPorts&) = delete;

    Dialogue& dialogue() { return switches_.Unattended() ? static_cast<Dialogue&>(unattended_) : watched_; }
    Screen& screen() { return switches_.Unattended() ? static_cast<Screen&>(unattendedScreen_) : windows_; }
    // Hands the run its attendance: the switches, the log and its path (`logFile`, "" for none).
    void Attach(Run& run, const std::string& logFile);

private:
    RunSwitches switches_;
    Screen& windows_;
    DiagnosticLog& log_;
    Run* run_ = nullptr;
    LoggedDialogue watched_;
    UnattendedDialogue unattended_;
    UnattendedScreen unattendedScreen_;
};

}  // namespace rigwell
