// The installation run, the load of the backdrop frmRigwell: start-up, command line,
// SETUP.LST, backdrop and welcome.
#pragma once

#include "flow/run.h"

#include <string>

namespace rigwell {

// Three arguments, each quoted or ending at a blank, "-" or "/": the source directory, the
// installation log, the removal utility. Ends the run when they are not exactly that.
void ParseCommandLine(Run& run, std::string commandLine, std::string& sourceDir, std::string& logFile,
                      std::string& removalProgram);

void ShowBackdrop(Run& run);
void ShowWelcomeDialog(Run& run);

// Never returns: every run ends through QuitSetup.
void InstallSequence(Run& run);

}  // namespace rigwell
