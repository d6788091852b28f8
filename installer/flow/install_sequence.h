// The installation run, the load of the backdrop frmRigwell, as a table of named steps:
// start-up, command line, SETUP.LST, backdrop and welcome, the destination and the disk-space
// check, the copying, the registrations, the program groups and icons, and the removal
// utility's registration.
#pragma once

#include "files/copy_plan.h"
#include "files/disk_space.h"
#include "base/run.h"
#include "base/run_error.h"

#include <string>
#include <string_view>
#include <vector>

namespace rigwell {

// Three arguments, each quoted or ending at a blank, "-" or "/": the source directory, the
// installation log, the removal utility; then switches (ParseSwitches) or nothing. Ends the run
// when they are not exactly that.
void ParseCommandLine(Run& run, std::string commandLine, std::string& sourceDir, std::string& logFile,
                      std::string& removalProgram);

void ShowBackdrop(Run& run);
void ShowWelcomeDialog(Run& run);
void ShowBeginDialog(Run& run);
// frmCopy shown without blocking, centred, with the focus on its cmdExit; and unloaded.
void ShowCopyDialog(Run& run);
void HideCopyDialog(Run& run);

// The group of the application's icons, the help viewer its help icon starts, and the file
// name of the remote-automation tools' group.
inline constexpr char kApplicationGroup[] = "Tamsel Software";
inline constexpr char kHelpViewer[] = "WINHELP.exe";
inline constexpr char kRemoteToolsGroupFile[] = "REMAUTOM.GRP";

// The file name of the application's group: the program's name up to and including its first
// "." (the title's when there is no program), then "GRP"; only "GRP" when there is no ".".
std::string GroupFileName(const std::string& appExeName, const std::string& productTitle);

// The sequence's handler of an error no routine handled: its text and text 507 with Retry
// and Cancel. Returns to run the failing step again; Cancel ends the run unless the user
// declines.
void OnUnexpectedError(Run& run, const RunError& error);

// What the steps of one run hand on to the steps after them.
struct Install {
    Run& run;
    // Made by the disk-space pass; read by the copy pass.
    DiskSpace space;
    // Made by the copy pass; read by the registrations and the icons.
    CopiedFiles copied;
};

// The step to go to after a step, by its name; "" for the next one.
using NextStep = std::string_view;
inline constexpr NextStep kNextStep;

// One step of the install sequence: its name (as a diagnostic log prints it) and what it does.
struct SequenceStep {
    std::string_view name;
    NextStep (*run)(Install&);
};
// The install sequence, in its order. Each step is run until it finishes without an unexpected
// error (OnUnexpectedError in between); where it goes back, the walk goes on from the step it
// names.
const std::vector<SequenceStep>& InstallSteps();

// Walks InstallSteps from the first. Never returns: every run ends through QuitSetup.
void InstallSequence(Run& run);
// The same, handing on through a record of the caller's.
void InstallSequence(Install& install);

}  // namespace rigwell
