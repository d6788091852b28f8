// Whether a drive or directory can be used, asking the user when it cannot.
#pragma once

#include "base/run.h"

#include <cstddef>
#include <string>

namespace rigwell {

// The drive or network share of the path can be listed; otherwise asks Retry or Cancel
// under `title` until it can or the user cancels.
bool IsDriveReady(Run& run, const std::string& path, const std::string& title);
// The directory as a full path with one trailing backslash, or "" when it is not acceptable
// (then explained in a message when `showMessage` is set). `checkExistence` refuses a
// directory that cannot be listed.
std::string ValidateDirPath(Run& run, const std::string& path, bool checkExistence, bool showMessage);
// False, after saying so, when the directory lies in the source's first-level directory.
bool DestOutsideSource(Run& run, const std::string& directory);

// The longest destination directory, its trailing backslash included, that the system's
// install call serves: it makes its temporary copy there by a name that the parse-only open
// must take, in under 128 characters. Under Wine that name is "ver", the tick count's low 16
// bits in 1 to 4 hex digits, and ".tmp": a directory of 116 always installs, of 117 to 119
// only when the count happens to print short, of 120 never.
inline constexpr size_t kLongestDestination = 116;
// The directory, ending in a backslash, is no longer than that; otherwise says so as for an
// invalid directory (text 429) and gives false.
bool DestinationFits(Run& run, const std::string& directory);

}  // namespace rigwell
