// One installation at a time, and none over the remains of an interrupted one. The first stage
// and Rigwell call BeginInstallation before they change anything. The first to call it claims
// the machine: the claim is a named object that lives as long as a handle to it is open, so it
// holds while this process runs and passes to every process it starts with handles inherited
// (Rigwell from the first stage, the removal utility from Rigwell), and no kill can leave it
// behind. Each run of the first stage has its own log in the runs folder; a log left there is a
// run that never finished, and it is undone before a new run starts.
#pragma once

#include <string>

namespace rigwell {

// The first stage's runs: %TEMP%\RWSETUP\, one log a run (RUN<n>.LOG), its backups beside it.
std::string RunsFolder();

// Claims the machine for this installation, or joins the claim of the process that started this
// one. False, after saying so, while another installation runs, or while an interrupted one
// could not be undone completely; the caller then ends without changing anything.
bool BeginInstallation();

// A new, empty log for this run in the runs folder; "" when none can be made.
std::string NewRunLog();

}  // namespace rigwell
