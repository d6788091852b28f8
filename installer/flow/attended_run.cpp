#include "flow/attended_run.h"

#include "base/unattended.h"

namespace rigwell {

AttendedPorts::AttendedPorts(const RunSwitches& switches, Dialogue& shown, Screen& windows, DiagnosticLog& log)
    : switches_(switches),
      windows_(windows),
      log_(log),
      watched_(shown, log),
      unattended_([this](const std::string& text, int16_t style,
                         const std::string&) { return AnswerUnattended(*run_, text, style); },
                  log),
      unattendedScreen_(switches.presence == Presence::Passive ? &windows : nullptr) {}

void AttendedPorts::Attach(Run& run, const std::string& logFile) {
    run_ = &run;
    unattendedScreen_.Attach(run);
    Attendance& a = run.attendance;
    a.presence = switches_.presence;
    a.dir = switches_.dir;
    a.logFile = logFile;
    a.log = &log_;
}

}  // namespace rigwell
