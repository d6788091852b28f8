// One installation at a time, and none over the remains of an interrupted one. The first stage
// and Rigwell call BeginInstallation before they change anything. The first to call it claims
// the machine: the claim is a named object that lives as long as a handle to it is open, so it
// holds while this process runs and passes to every process it starts with handles inherited
// (Rigwell from the first stage, the removal utility from Rigwell), and no kill can leave it
// behind. Each run of the first stage has its own log in the runs folder; a log left there is a
// run that never finished, and it is undone before a new run starts.
#pragma once

#include <functional>
#include <string>

namespace rigwell {

// The first stage's runs: %TEMP%\RWSETUP\, one log a run (RUN<n>.LOG), its backups beside it.
std::string RunsFolder();

enum class InstallationStart {
    Begun,      // the machine is this installation's
    Busy,       // another installation runs
    NotUndone,  // an interrupted one could not be undone completely
};

struct StartOptions {
    // No box is shown, and an interrupted run is undone quietly.
    bool unattended = false;
    // Told what happens, one line each: the diagnostic log's records.
    std::function<void(const std::string&)> note;
    // The diagnostic log's file, which the undo of an interrupted run writes too; "" for none.
    std::string diagnosticLog;
};

// Claims the machine for this installation, or joins the claim of the process that started this
// one, after undoing what interrupted runs left. Anything but Begun has been said (in a box
// unless the run is unattended); the caller then ends without changing anything.
InstallationStart BeginInstallation(const StartOptions& options = {});

// A new, empty log for this run in the runs folder; "" when none can be made.
std::string NewRunLog();

}  // namespace rigwell
