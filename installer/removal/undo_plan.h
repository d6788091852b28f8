// Turns the actions of an installation log into the steps that undo them, the last action
// first and every directory, folder or group after what it held. An action whose data does
// not name what its key needs is passed over and listed, never guessed at.
//
// A removal from the list of installed programs takes the product away: what the installation
// made or replaced goes. A rollback (after a failed or interrupted run) puts the machine back
// as it was: what the notes of an action say was there before comes back, and an action that
// was begun but not committed is undone as far as its notes say it got.
#pragma once

#include "base/undo_notes.h"
#include "removal/log_reader.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rigwell::removal {

// The note of a file that was on disk, and up to date, before the installation.
inline constexpr char kNoteAlreadyUpToDate[] = "File currently on disk was already up to date";
// The counts of shared files: one value a file, named by its full long path.
inline constexpr char kSharedDllsKey[] = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs";

enum class UndoKind {
    RemoveFile,         // PrivateFile: target the file
    SharedFile,         // SharedFile: its count goes down by one; the file goes at zero
    UnregisterLibrary,  // DllSelfRegister: DllUnregisterServer of target, before its file goes
    UnregisterProgram,  // ExeSelfRegister: target run with /UNREGSERVER, before its file goes
    DeleteValue,        // RegValue: the value `name` of the key target
    DeleteKey,          // RegKey: the key target, when nothing is left in it
    DeleteLink,         // ShellLink: `name` (a file name ending ".lnk") in the folder target of the
                        // user's Start-menu programs; target empty for the programs folder itself
    RemoveFolder,       // ShellFolder: the folder target of the programs folder, when empty
    DeleteItem,         // ProgManItem: the item `name` of the Program Manager group target
    DeleteGroup,        // ProgManGroup: the group target, when empty
    RemoveDir,          // CreateDir: the directory target, when empty; also the folder of backups
    RestoreFile,        // the file target back from its backup `name`, moved over it
    DropRunFile,        // a backup or temporary file of the run, target, that is not needed
    DropTempCopies,     // the install call's temporary copies in the directory target, but for `names`
    RestoreValue,       // the value `name` of the key target back to `old`, or deleted when it had none
};

enum class UndoMode { Removal, Rollback };

struct UndoStep {
    UndoKind kind = UndoKind::RemoveFile;
    size_t line = 0;  // the ACTION line in the log
    std::string target;
    std::string name;
    // A shared file that was already on disk and up to date: unused, it stays after a failed
    // installation.
    bool wasThere = false;
    // A registration: the step of its file. It is undone only when that file goes; without a
    // step the file stays, and so does its registration.
    std::optional<size_t> file;
    // RestoreValue: what the value held before.
    std::optional<StoredValue> old;
    // DropTempCopies: the copies that were there before.
    std::vector<std::string> names;
    bool operator==(const UndoStep&) const = default;
};

struct UndoPlan {
    std::vector<UndoStep> steps;
    // What the reader or the planner passed over, in the order of the log.
    std::vector<LogProblem> passedOver;
};

UndoPlan PlanUndo(const LogReading& reading, UndoMode mode = UndoMode::Removal);

// Directories, folders and groups: removed only when empty, after their contents.
bool IsContainer(UndoKind kind);

// A full path of a file or directory: "X:\" or "\\server\share\" and at least one level
// below it, each level neither empty nor "." or "..", with no character that a path cannot
// hold ('/' included). A directory may end in one "\".
bool IsFullPath(std::string_view path, bool directory);
// A key path: one of the four roots in full ("HKEY_LOCAL_MACHINE"), then levels that are
// not empty and hold no control character; the root alone only where `rootAlone`.
bool IsKeyPath(std::string_view key, bool rootAlone);
// The entry that a shell folder or link of the log has in the programs folder: the installer
// makes double quotes apostrophes, the setup-toolkit library the rest of the name safe
// (ShellEntryName). Nothing for an empty text, for which nothing was made.
std::optional<std::string> ShellName(std::string_view text);

}  // namespace rigwell::removal
