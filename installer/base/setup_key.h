// A key of the setup information file SETUP.LST, read through the system's profile reader.
#pragma once

#include "base/run.h"

#include <string>

namespace rigwell {

// The key's value without trailing blanks (at most 254 characters), or "" when it is
// missing or empty.
std::string ReadSetupKey(Run& run, const std::string& file, const std::string& section, const std::string& key);

}  // namespace rigwell
