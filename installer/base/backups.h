// What a run keeps of the files it is about to change: a copy of each in the run's folder of
// backups (beside its first log, named as the log with ".BAK"), recorded in the open action
// before the file changes, so that a rollback puts it back with its date and attributes. A
// run that ends in success drops them.
#pragma once

#include "base/run.h"

#include <optional>
#include <string>

namespace rigwell {

// Records in the open action what undoing a change of the file needs before it is made: a
// file that is there is copied and its copy noted; one that is not is noted as new. False when
// the copy could not be made (the file is then still as it was); `copy` names it. `there` says
// whether the file is there, when the caller has just looked.
bool RecordFileBeforeChange(Run& run, const std::string& path, std::string* copy = nullptr,
                            std::optional<bool> there = std::nullopt);
// The run's folder of backups: the log's path without its extension, then ".BAK\".
std::string BackupFolderOf(const std::string& logFile);
// Deletes the run's backups and their folder; what cannot be deleted stays.
void DropBackups(Run& run);

}  // namespace rigwell
