// The remote-server details of a file line: the key "Remote" + N of its files section.
#pragma once

#include "base/run.h"

#include <cstdint>
#include <string>

namespace rigwell {

// Fills the entry's network address, protocol sequence and authentication level from the
// section's key "Remote" + lineNumber: false when the key is missing. A malformed value, or
// an address that holds a double quote, ends the run with the invalid-line message.
bool ReadRemoteLine(Run& run, const std::string& section, int32_t lineNumber, RegEntry& entry);

}  // namespace rigwell
