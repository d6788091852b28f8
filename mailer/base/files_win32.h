// The program's current folder, folders made when missing, and files read and written whole.
#pragma once

#include <optional>
#include <string>

namespace postvane {

std::string CurrentFolderPath();
// Creates the folder (its parent must exist) unless it is there; throws RunError, with the
// system's reason, when it cannot.
void EnsureFolder(const std::string& folder);
// The file's bytes; nothing when it cannot be read.
std::optional<std::string> ReadWholeFile(const std::string& name);
// Creates or replaces the file with these bytes; throws RunError, with the system's reason,
// when that fails.
void WriteWholeFile(const std::string& name, const std::string& bytes);

}  // namespace postvane
