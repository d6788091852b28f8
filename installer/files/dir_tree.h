// The creation of a directory with every missing level logged.
#pragma once

#include "base/run.h"

#include <string>

namespace rigwell {

// Creates every missing level, asking Retry (and Ignore when allowed) or Cancel while one
// cannot be made. False when the user chose Ignore.
bool CreateDirTree(Run& run, const std::string& directory, bool allowIgnore = true);
// True when every level exists or was made; each one made is a committed "CreateDir" action.
bool MakeDirLevels(Run& run, const std::string& directory);

}  // namespace rigwell
