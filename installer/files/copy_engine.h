// The copy pass: every file line of a files section installed through the system's
// version-aware install call, with its disk asked for, its directory made, its removal record
// logged, up-to-date files kept, split files assembled, shared files counted, the files to
// register collected and the bar advanced.
#pragma once

#include "base/run.h"

#include <string>

namespace rigwell {

void CopyFileSection(Run& run, const std::string& section);

// Installs one file; the file's logged action must be open, and is ended here. True when the
// file is installed or was already up to date.
bool CopyOneFile(Run& run, const std::string& sourceDir, std::string destDir, const std::string& sourceName,
                 const std::string& destName, bool shared);

inline constexpr int16_t kSourceFound = -1;
inline constexpr int16_t kSourceIgnored = 5;
// Asks Abort, Retry or Ignore while the file is missing: found, or ignored.
int16_t WaitForSourceFile(Run& run, const std::string& path);

// Asks once a run, before the first file already there is replaced, whether to go on.
void WarnReplaceExisting(Run& run, const std::string& destPath);

}  // namespace rigwell
