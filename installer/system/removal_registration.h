// The end of a successful run: the installation log moves into the application directory and
// the removal utility is registered with the system on it.
#pragma once

#include "base/run.h"

#include <string>

namespace rigwell {

inline constexpr char kRemovalName[] = "RWUNINST";

// Copies the log to DestinationDir (RWUNINST.LOG, else RWUNINST.000 to .999), logs into the
// copy from then on and registers the removal utility on it. Any failure ends the run.
void RegisterRemovalUtility(Run& run);
// The uninstall entry "RWUNINST #n" on the new shell, a "Remove" icon in the application's
// group on the old one; false when the entry could not be written (a half-made one is deleted).
bool RegisterUninstallEntry(Run& run, const std::string& program, const std::string& logFile);

}  // namespace rigwell
