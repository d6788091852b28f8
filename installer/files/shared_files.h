// Shared-file counts, the split-file assembly and the writability probe, all of which use
// the temporary file RWSPLIT.TMP.
#pragma once

#include "core/run.h"

#include <string>

namespace rigwell {

// A file can be created in the directory; the probe file is removed again.
bool CanWriteDir(Run& run, const std::string& directory);

}  // namespace rigwell
