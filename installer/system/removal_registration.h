// The end of a successful run: the installation log moves into the application directory and
// the removal utility is registered with the system on it.
#pragma once

#include "base/run.h"

#include <string>

namespace rigwell {

inline constexpr char kRemovalName[] = "RWUNINST";

// What the system's list of installed programs and deployment tools read of an installation
// beside its name and removal command (its publisher comes from SETUP.LST's "Publisher").
struct InstalledProduct {
    std::string program;  // the application's program, the entry's icon; "" when there is none
    std::string version;  // of the program's version resource, "1.2.0.7"; "" when it has none
    int64_t bytes = 0;    // what the installed files take
};

// Copies the log to DestinationDir (RWUNINST.LOG, else RWUNINST.000 to .999), logs into the
// copy from then on and registers the removal utility on it. Any failure ends the run.
void RegisterRemovalUtility(Run& run, const InstalledProduct& product = {});
// The uninstall entry "RWUNINST #n" on the new shell, a "Remove" icon in the application's
// group on the old one; false when the entry could not be written (a half-made one is deleted).
// Beside DisplayName and UninstallString the entry has QuietUninstallString, InstallLocation,
// EstimatedSize (KiB), NoModify and NoRepair, and, where known, Publisher, DisplayVersion and
// DisplayIcon.
bool RegisterUninstallEntry(Run& run, const std::string& program, const std::string& logFile,
                            const InstalledProduct& product = {});

}  // namespace rigwell
