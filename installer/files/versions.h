// File versions: from a program's version resource or a remote registration file's
// "Version=" line, their order, and the rule that keeps a file on disk that is up to date.
#pragma once

#include "files/setup_list.h"
#include "base/run.h"

#include <string>

namespace rigwell {

// Fills `version` from the file's version resource (`remote`: from its "Version=" line). False,
// with `version` untouched, when the file has none or cannot be read.
bool GetFileVersion(Run& run, const std::string& path, VersionInfo& version, bool remote = false);
// The "Version=" line of a remote registration file: a.b.c reads as a.b.0.c. False, with the
// major part NoVersion, when there is none or the file cannot be read.
bool ReadRemoteVersion(Run& run, const std::string& path, VersionInfo& version);
// a is strictly newer than b, part by part, each a signed 16-bit number.
bool IsNewerVersion(const VersionInfo& a, const VersionInfo& b);
// The file of the line, from `sourceDir`, need not be copied over the one at DestDir + DestName.
bool IsUpToDate(Run& run, const std::string& sourceDir, const FileLineInfo& info);

}  // namespace rigwell
