// Shared-file counts, the split-file assembly and the writability probe, all of which use
// the temporary file RWSPLIT.TMP.
#pragma once

#include "base/run.h"

#include <cstdint>
#include <string>

namespace rigwell {

// The shared-file list, below HKEY_LOCAL_MACHINE.
inline constexpr char kSharedDllsKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs";

// Raises the file's count in the shared-file list by one: a file new to the machine gets 1,
// one that was there without a count 2. A registry failure is reported with text 462.
void AddSharedFileCount(Run& run, const std::string& path, bool existedBefore);
// The count stored for the value: a 32-bit number, 4 binary bytes, or a number as text.
bool QueryRegCount(Run& run, RegKey key, const std::string& name, int32_t& count);

// The results of the assembly's routines.
inline constexpr int16_t kPieceAppended = -1;
inline constexpr int16_t kFileSkipped = 5;

// The file in which a split file is assembled: `tempDir` + RWSPLIT.TMP.
std::string SplitFilePath(const std::string& tempDir);
// A new, empty file at `path` open for writing, asking Abort, Retry or Ignore while it cannot
// be made: none when the user ignored the failure.
OwnedFile OpenSplitTempFile(Run& run, const std::string& path);
// Appends the piece to `target` in blocks of at most 64512 bytes, fewer while memory is short:
// -1 when appended, 5 when the user ignored a failure. Abort ends the run, or asks again.
int16_t AppendSplitPiece(Run& run, const std::string& path, OwnedFile& target);

// A file can be created in the directory; the probe file is removed again.
bool CanWriteDir(Run& run, const std::string& directory);

}  // namespace rigwell
