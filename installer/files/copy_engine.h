// The copy pass: the plan of a files section applied file by file. Each file's disk is asked
// for, its directory made, its removal record logged, a file up to date kept, a split file
// assembled, the file installed through the system's version-aware install call, a shared
// file counted, the files to register collected and the bar advanced.
#pragma once

#include "files/copy_plan.h"
#include "base/run.h"

#include <string>

namespace rigwell {

// The plan of the section's file lines, applied.
CopiedFiles CopyFileSection(Run& run, const std::string& section, const DiskSpace& space);
// Installs the files of the plan in its order, with the user's say where a file cannot be had;
// `section` is where the remote components' "Remote" keys are, `tempDir` where split files
// are assembled.
CopiedFiles ApplyCopyPlan(Run& run, const CopyPlan& plan, const std::string& section, const std::string& tempDir);

// Installs one file; the file's logged action must be open, and is ended here: Installed, or
// UpToDate when the install call found the file there as new, or GivenUp.
FileResult CopyOneFile(Run& run, const std::string& sourceDir, std::string destDir, const std::string& sourceName,
                       const std::string& destName, bool shared);

inline constexpr int16_t kSourceFound = -1;
inline constexpr int16_t kSourceIgnored = 5;
// Asks Abort, Retry or Ignore while the file is missing: found, or ignored.
int16_t WaitForSourceFile(Run& run, const std::string& path);

// Asks once a run, before the first file already there is replaced, whether to go on.
void WarnReplaceExisting(Run& run, const std::string& destPath);

// "installing NAME into DIR", as a failure says what was being done.
std::string InstallingText(const std::string& destName, const std::string& destDir);

}  // namespace rigwell
