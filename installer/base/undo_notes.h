// The notes of a logged action that say, before a change is made, what undoing it needs: what
// was there before (a registry value, a key, a folder), the backup of a file that is about to
// be replaced, a file that is new. They are action notes like any other, so a removal utility
// that does not know them reads the log as before. A stretch of the log whose changes are all
// recorded this way holds kWriteAheadNote before its first action; in it, an action without
// notes that need them changed nothing yet.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rigwell {

inline constexpr char kWriteAheadNote[] = "Each change is recorded before it is made.";
// The last note of a run's first log: from here on the run is complete, and the removal of the
// installation reads its copy in the application directory.
inline constexpr char kRunCompleteNote[] = "The installation is complete.";

// A registry value as the system stores it.
struct StoredValue {
    uint32_t type = 0;
    std::string data;
    bool operator==(const StoredValue&) const = default;
};

struct UndoNote {
    enum class Kind {
        OldValue,       // key, name: the value held `value` before, or nothing
        KeyExisted,     // the action's key was there before
        NewKey,         // the action's key was not there
        FolderExisted,  // the action's shell folder was there before
        NewFolder,      // the action's shell folder was not there
        BackingUp,      // path, backup: the copy of the file is being made (it may be partial)
        Kept,           // path, backup: the copy is complete; the file may change from here on
        NewFile,        // path: the file was not there
        InstallCall,    // path, names: the install call works in the directory, where only those of
                        // its temporary copies (IsInstallCallTemp) were there before
        TempFile,       // path: a temporary file of the run, which goes with it
    };
    UndoNote() = default;
    UndoNote(Kind k, std::string p = "", std::string s = "", std::optional<StoredValue> v = std::nullopt,
             std::vector<std::string> n = {})
        : kind(k), path(std::move(p)), second(std::move(s)), value(std::move(v)), names(std::move(n)) {}

    Kind kind = Kind::NewKey;
    std::string path;    // the key of OldValue, the file, or the directory of InstallCall
    std::string second;  // the value name of OldValue, or the backup
    std::optional<StoredValue> value;
    std::vector<std::string> names;
    bool operator==(const UndoNote&) const = default;
};

// A name the system's install call gives the temporary copies it leaves, named or not, in the
// destination directory: VER*.TMP.
inline constexpr char kInstallCallTemps[] = "VER*.TMP";
bool IsInstallCallTemp(std::string_view name);

std::string UndoNoteText(const UndoNote& note);
// The note a text is, or nothing for any other note.
std::optional<UndoNote> ParseUndoNote(std::string_view text);

// Q(x): x, which holds no double quote; nothing otherwise.
std::optional<std::string> QuotedField(std::string_view data);
// Q(a) + ", " + Q(b). The first never holds a double quote (paths, keys and folder names
// cannot), so the first ", " after it ends it; the second may hold any character.
std::optional<std::pair<std::string, std::string>> QuotedPair(std::string_view data);

}  // namespace rigwell
