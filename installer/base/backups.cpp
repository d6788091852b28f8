#include "base/backups.h"

#include "base/install_log.h"
#include "base/paths.h"
#include "base/run_error.h"

namespace rigwell {

std::string BackupFolderOf(const std::string& logFile) {
    size_t name = logFile.find_last_of("\\:");
    size_t dot = logFile.rfind('.');
    std::string stem = dot != std::string::npos && (name == std::string::npos || dot > name) ? logFile.substr(0, dot) : logFile;
    return stem + ".BAK\\";
}

bool RecordFileBeforeChange(Run& run, const std::string& path, std::string* copy, std::optional<bool> there) {
    using Kind = UndoNote::Kind;
    if (!(there ? *there : FileEntryExists(run, path))) {
        AddLogUndoNote(run, {Kind::NewFile, path, "", std::nullopt});
        return true;
    }
    // Without a log there is no rollback to keep anything for.
    if (run.g.RemovalLogFile.empty()) return true;
    RunBackups& kept = run.backups;
    if (kept.folder.empty()) kept.folder = BackupFolderOf(run.g.RemovalLogFile);
    const std::string backup = kept.folder + std::to_string(kept.made.size() + 1) + ".BAK";
    if (copy) *copy = backup;
    // Noted first: a copy cut short by the end of the process is found and dropped.
    AddLogUndoNote(run, {Kind::BackingUp, path, backup, std::nullopt});
    if (kept.made.empty()) IgnoreErrors([&] { run.os.files.MakeDirectory(kept.folder.substr(0, kept.folder.size() - 1)); });
    bool copied = IgnoreErrors([&] { run.os.files.Copy(path, backup); });
    if (!copied) return false;
    kept.made.push_back(backup);
    AddLogUndoNote(run, {Kind::Kept, path, backup, std::nullopt});
    return true;
}

void DropBackups(Run& run) {
    RunBackups& kept = run.backups;
    for (const std::string& backup : kept.made)
        IgnoreErrors([&] {
            // A copy of a read-only file is read-only too.
            run.os.files.ClearReadOnly(backup);
            run.os.files.Delete(backup);
        });
    if (!kept.folder.empty()) IgnoreErrors([&] { run.os.files.RemoveEmptyDir(kept.folder.substr(0, kept.folder.size() - 1)); });
    kept = {};
}

}  // namespace rigwell
