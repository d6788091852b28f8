// The registration of the installed components after the copy pass, and the application's
// App Paths entry.
#pragma once

#include "base/run.h"

#include <string>

namespace rigwell {

// Registers every entry of the list (the copy pass's RegistrationList) in its order, then
// empties the list. Nothing that fails stops it: a DLL that does not register asks Abort,
// Retry or Ignore.
void RegisterInstalledFiles(Run& run, std::vector<RegEntry>& list);
// Runs the program with "/REGSERVER" and waits for it.
void RegisterExeServer(Run& run, const std::string& file);
// Merges the registration-data file silently with REGEDIT and waits; a missing file ends the run.
void RegisterRegFile(Run& run, std::string file);
// HKEY_LOCAL_MACHINE\...\App Paths\<program> with the program's full path and its "Path" value
// when one is given; nothing on the old shell.
void RegisterAppPath(Run& run, const std::string& program, std::string directory, const std::string& searchPath);

}  // namespace rigwell
