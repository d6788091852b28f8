// The program's current folder, and files written whole.
#pragma once

#include <string>

namespace postvane {

std::string CurrentFolderPath();
// Creates or replaces the file with these bytes; throws RunError when that fails.
void WriteWholeFile(const std::string& name, const std::string& bytes);

}  // namespace postvane
