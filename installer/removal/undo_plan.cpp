#include "removal/undo_plan.h"

#include "system/program_group.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

namespace rigwell::removal {

namespace {

// Where char is signed, bytes from 0x80 up are negative and would pass as control characters
// without the cast.
bool IsControl(char ch) { return static_cast<unsigned char>(ch) < 0x20; }

// Folds only the ASCII letters, whatever the locale. Other bytes are compared as they are, so two
// spellings that differ in the case of an accented letter count as different.
std::string Folded(std::string_view text) {
    std::string out(text);
    for (char& ch : out)
        if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    return out;
}

// Refusing "." and ".." keeps a logged path from climbing out of the directory it seems to name,
// and refusing ":" rules out stream names such as X.DLL:s.
bool GoodLevel(std::string_view level) {
    if (level.empty() || level == "." || level == "..") return false;
    return std::none_of(level.begin(), level.end(),
                        [](char ch) { return IsControl(ch) || std::string_view("\"*?<>|/:").find(ch) != std::string_view::npos; });
}

// The levels after `from`, split at single backslashes, all good; at least one.
bool GoodLevels(std::string_view path, size_t from) {
    if (from >= path.size()) return false;
    for (size_t start = from;;) {
        size_t end = path.find('\\', start);
        // A trailing or doubled backslash yields an empty level here, which GoodLevel refuses.
        if (!GoodLevel(path.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start)))
            return false;
        if (end == std::string_view::npos) return true;
        start = end + 1;
    }
}

constexpr const char* kRoots[] = {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE", "HKEY_USERS"};

// A step with its sorting class: containers must wait until everything else has been undone.
struct Planned {
    UndoStep step;
    bool container;
};

// The undo notes of one action, by what they say.
struct Notes {
    std::vector<UndoNote> kept;       // backups that are complete
    std::vector<UndoNote> backingUp;  // backups begun
    std::optional<UndoNote> newFile;
    std::optional<UndoNote> oldValue;
    std::vector<UndoNote> installCalls, tempFiles;
    bool keyExisted = false, newKey = false, folderExisted = false, newFolder = false;
    bool readable = true;  // every note that looks like one of them reads as one

    explicit Notes(const LoggedAction& a) {
        for (const std::string& text : a.notes) {
            std::optional<UndoNote> note = ParseUndoNote(text);
            if (!note) continue;
            switch (note->kind) {
            case UndoNote::Kind::Kept: kept.push_back(*note); break;
            case UndoNote::Kind::BackingUp: backingUp.push_back(*note); break;
            case UndoNote::Kind::NewFile: newFile = note; break;
            case UndoNote::Kind::OldValue: oldValue = note; break;
            case UndoNote::Kind::KeyExisted: keyExisted = true; break;
            case UndoNote::Kind::NewKey: newKey = true; break;
            case UndoNote::Kind::FolderExisted: folderExisted = true; break;
            case UndoNote::Kind::NewFolder: newFolder = true; break;
            case UndoNote::Kind::InstallCall: installCalls.push_back(*note); break;
            case UndoNote::Kind::TempFile: tempFiles.push_back(*note); break;
            }
            const bool directory = note->kind == UndoNote::Kind::InstallCall;
            if (!IsFullPath(note->path, directory) && note->kind != UndoNote::Kind::OldValue && !note->path.empty())
                readable = false;
            if ((note->kind == UndoNote::Kind::Kept || note->kind == UndoNote::Kind::BackingUp) &&
                !IsFullPath(note->second, false))
                readable = false;
            if (note->kind == UndoNote::Kind::OldValue && !IsKeyPath(note->path, true)) readable = false;
        }
        // A backup whose copy was completed is not a backup begun.
        std::erase_if(backingUp, [&](const UndoNote& b) {
            return std::any_of(kept.begin(), kept.end(), [&](const UndoNote& k) { return Folded(k.second) == Folded(b.second); });
        });
    }
    bool AnyForAFile() const { return !kept.empty() || !backingUp.empty() || newFile; }
};

class Planner {
public:
    Planner(const LogReading& reading, UndoMode mode) : mode_(mode), passedOver_(reading.problems) {
        for (const LoggedAction& action : reading.actions) Plan(action);
    }

    // Consumes the planner, hence the && qualifier: steps and problems are moved out. With a file,
    // a directory, the file's registration and a value planned as 0 to 3, the order becomes 3, 2,
    // 0, 1; the registration's link to step 0 then turns into place 2.
    UndoPlan Result() && {
        // The last action first, and every container after all the rest.
        std::vector<size_t> order;
        for (bool containers : {false, true})
            for (size_t i = forward_.size(); i-- > 0;)
                if (forward_[i].container == containers) order.push_back(i);
        std::vector<size_t> placeOf(forward_.size());
        for (size_t place = 0; place < order.size(); ++place) placeOf[order[place]] = place;
        UndoPlan plan;
        for (size_t i : order) {
            UndoStep step = std::move(forward_[i].step);
            // The link was stored as an index into forward_, while readers of the plan need an
            // index into plan.steps.
            if (step.file) step.file = placeOf[*step.file];
            plan.steps.push_back(std::move(step));
        }
        // The reader's problems come first in the list and the planner's are appended, so they are
        // merged by line; the stable sort keeps the reader's ahead on equal lines.
        std::stable_sort(passedOver_.begin(), passedOver_.end(),
                         [](const LogProblem& a, const LogProblem& b) { return a.line < b.line; });
        plan.passedOver = std::move(passedOver_);
        return plan;
    }

private:
    void Plan(const LoggedAction& a) {
        const std::string& key = a.key;
        const Notes notes(a);
        // An action that was never committed is taken back as far as its notes say it got, as a
        // rollback takes back every action; one that was aborted did only what its notes say.
        const bool putBack = mode_ == UndoMode::Rollback || a.end == ActionEnd::Open;
        const bool happened = a.end != ActionEnd::Aborted;
        if (a.end == ActionEnd::Aborted && !putBack) return;
        if (!notes.readable) return BadData(a);
        if (key == "PrivateFile" || key == "SharedFile" || key == "SystemFile") {
            auto path = QuotedField(a.data);
            if (!path || !IsFullPath(*path, false)) return BadData(a);
            if (!NotesNameFile(notes, *path)) return BadData(a);
            bool wasThere = std::find(a.notes.begin(), a.notes.end(), kNoteAlreadyUpToDate) != a.notes.end();
            std::optional<size_t>& latest = files_[Folded(*path)];
            latest.reset();
            Backups(a, notes, putBack);
            if (putBack) Temporaries(a, notes);
            if (putBack && notes.oldValue) Add(a, RestoreOf(*notes.oldValue));
            if (putBack && notes.AnyForAFile()) {
                for (const UndoNote& kept : notes.kept) Add(a, UndoKind::RestoreFile, kept.path, kept.second, false);
                if (notes.newFile) latest = Add(a, UndoKind::RemoveFile, *path, "", false);
                return;
            }
            // Before the notes of files were kept, and a file found up to date.
            if (!happened || (putBack && a.end == ActionEnd::Open)) return;
            // A system file stays, and so does a private file that was there before.
            if (key == "SystemFile" || (key != "SharedFile" && wasThere)) return;
            if (key == "SharedFile" && putBack && notes.oldValue) {
                // Its count is put back as it was; the file goes unless it was there.
                if (!wasThere) latest = Add(a, UndoKind::RemoveFile, *path, "", false);
                return;
            }
            latest = Add(a, key == "SharedFile" ? UndoKind::SharedFile : UndoKind::RemoveFile, *path, "", false);
            forward_[*latest].step.wasThere = wasThere;
        } else if (key == "DllSelfRegister" || key == "ExeSelfRegister") {
            auto path = QuotedField(a.data);
            if (!path || !IsFullPath(*path, false)) return BadData(a);
            if (!happened) return;
            size_t at = Add(a, key == "DllSelfRegister" ? UndoKind::UnregisterLibrary : UndoKind::UnregisterProgram,
                            *path, "", false);
            auto file = files_.find(Folded(*path));
            if (file != files_.end()) forward_[at].step.file = file->second;
        } else if (key == "RemoteRegister") {
            if (happened) Pass(a, Damage::NotUndoable);
        } else if (key == "RegValue") {
            auto fields = QuotedPair(a.data);
            if (!fields || !IsKeyPath(fields->first, true) || fields->second.find('\0') != std::string::npos)
                return BadData(a);
            if (putBack && notes.oldValue) {
                if (!EqualFolded(notes.oldValue->path, fields->first) || notes.oldValue->second != fields->second)
                    return BadData(a);
                Add(a, RestoreOf(*notes.oldValue));
            } else if (a.end == ActionEnd::Committed) {
                Add(a, UndoKind::DeleteValue, fields->first, fields->second, false);
            }
        } else if (key == "RegKey") {
            auto fields = QuotedPair(a.data);
            if (!fields || !IsKeyPath(fields->first, true)) return BadData(a);
            std::string full = fields->first + "\\" + fields->second;
            if (!IsKeyPath(full, false)) return BadData(a);
            if (putBack && (notes.keyExisted || notes.newKey)) {
                if (notes.newKey) Add(a, UndoKind::DeleteKey, full, "", false);
            } else if (a.end == ActionEnd::Committed) {
                Add(a, UndoKind::DeleteKey, full, "", false);
            }
        } else if (key == "ShellLink") {
            auto fields = QuotedPair(a.data);
            if (!fields) return BadData(a);
            std::optional<std::string> folder = fields->first.empty() ? std::string() : ShellName(fields->first);
            std::optional<std::string> caption = ShellName(fields->second);
            if (!folder || !caption) return BadData(a);
            Backups(a, notes, putBack);
            if (putBack && notes.AnyForAFile()) {
                for (const UndoNote& kept : notes.kept) Add(a, UndoKind::RestoreFile, kept.path, kept.second, false);
                if (notes.newFile) Add(a, UndoKind::DeleteLink, *folder, *caption + ".lnk", false);
            } else if (a.end == ActionEnd::Committed) {
                Add(a, UndoKind::DeleteLink, *folder, *caption + ".lnk", false);
            }
        } else if (key == "ShellFolder") {
            auto field = QuotedField(a.data);
            std::optional<std::string> folder = field ? ShellName(*field) : std::nullopt;
            if (!folder) return BadData(a);
            if (putBack && (notes.folderExisted || notes.newFolder)) {
                if (notes.newFolder) Add(a, UndoKind::RemoveFolder, *folder, "", true);
            } else if (a.end == ActionEnd::Committed) {
                Add(a, UndoKind::RemoveFolder, *folder, "", true);
            }
        } else if (key == "ProgManItem") {
            auto fields = QuotedPair(a.data);
            if (!fields || !GoodName(fields->first) || !GoodName(fields->second)) return BadData(a);
            if (happened) Add(a, UndoKind::DeleteItem, fields->first, fields->second, false);
        } else if (key == "ProgManGroup") {
            auto field = QuotedField(a.data);
            if (!field || !GoodName(*field)) return BadData(a);
            if (happened) Add(a, UndoKind::DeleteGroup, *field, "", true);
        } else if (key == "CreateDir") {
            auto path = QuotedField(a.data);
            if (!path || !IsFullPath(*path, true)) return BadData(a);
            std::string dir = *path;
            if (dir.back() == '\\') dir.pop_back();
            if (happened) Add(a, UndoKind::RemoveDir, dir, "", true);
        } else if (happened) {
            Pass(a, Damage::UnknownKey);
        }
    }

    // The backups an action's notes name: put back or dropped where they are not wanted, and
    // their folder removed once it is empty.
    void Backups(const LoggedAction& a, const Notes& notes, bool putBack) {
        for (const std::vector<UndoNote>* list : {&notes.kept, &notes.backingUp})
            for (const UndoNote& backup : *list) {
                if (!putBack || list == &notes.backingUp) Add(a, UndoKind::DropRunFile, backup.second, "", false);
                std::string folder = backup.second.substr(0, backup.second.rfind('\\'));
                if (backupFolders_.insert(Folded(folder)).second && IsFullPath(folder, true))
                    Add(a, UndoKind::RemoveDir, folder, "", true);
            }
    }

    // What the run made for a while and a rollback takes away: the install call's temporary
    // copies, and the file in which a split file is assembled.
    void Temporaries(const LoggedAction& a, const Notes& notes) {
        for (const UndoNote& call : notes.installCalls) {
            std::string dir = call.path;
            if (dir.back() != '\\') dir += '\\';
            UndoStep step;
            step.kind = UndoKind::DropTempCopies;
            step.target = dir;
            step.names = call.names;
            Add(a, std::move(step));
        }
        for (const UndoNote& temp : notes.tempFiles) Add(a, UndoKind::DropRunFile, temp.path, "", false);
    }

    // Every file note of a file's action names that file.
    static bool NotesNameFile(const Notes& notes, const std::string& path) {
        auto same = [&](const UndoNote& n) { return EqualFolded(n.path, path); };
        return std::all_of(notes.kept.begin(), notes.kept.end(), same) &&
               std::all_of(notes.backingUp.begin(), notes.backingUp.end(), same) &&
               (!notes.newFile || same(*notes.newFile));
    }

    static UndoStep RestoreOf(const UndoNote& note) {
        UndoStep step;
        step.kind = UndoKind::RestoreValue;
        step.target = note.path;
        step.name = note.second;
        step.old = note.value;
        return step;
    }

    static bool EqualFolded(const std::string& a, const std::string& b) { return Folded(a) == Folded(b); }

    // A Program Manager name: not empty, no control character.
    static bool GoodName(const std::string& name) {
        return !name.empty() && std::none_of(name.begin(), name.end(), IsControl);
    }

    size_t Add(const LoggedAction& a, UndoKind kind, std::string target, std::string name, bool container) {
        UndoStep step;
        step.kind = kind;
        step.target = std::move(target);
        step.name = std::move(name);
        return Add(a, std::move(step), container);
    }
    size_t Add(const LoggedAction& a, UndoStep step, bool container = false) {
        step.line = a.line;
        forward_.push_back({std::move(step), container});
        return forward_.size() - 1;
    }

    void BadData(const LoggedAction& a) { Pass(a, Damage::BadData); }
    void Pass(const LoggedAction& a, Damage damage) {
        passedOver_.push_back({a.line, damage, Showable(a.key + " " + a.data)});
    }

    UndoMode mode_;
    std::vector<Planned> forward_;
    // For each file path (folded), the step of its latest action so far; none when it stays.
    std::map<std::string, std::optional<size_t>> files_;
    std::set<std::string> backupFolders_;
    std::vector<LogProblem> passedOver_;
};

}  // namespace

UndoPlan PlanUndo(const LogReading& reading, UndoMode mode) { return Planner(reading, mode).Result(); }

bool IsContainer(UndoKind kind) {
    return kind == UndoKind::RemoveDir || kind == UndoKind::RemoveFolder || kind == UndoKind::DeleteGroup;
}

bool IsFullPath(std::string_view path, bool directory) {
    // Strips a single backslash only. A doubled one is left in place and fails as an empty level,
    // and "C:\" becomes "C:", which matches neither form below.
    if (directory && path.size() > 1 && path.back() == '\\' && path[path.size() - 2] != '\\')
        path.remove_suffix(1);
    if (path.size() >= 3 && path[1] == ':' && path[2] == '\\' &&
        ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z')))
        return GoodLevels(path, 3);
    if (path.substr(0, 2) != "\\\\") return false;
    // The server and the share, then at least one level.
    size_t server = path.find('\\', 2);
    if (server == std::string_view::npos || !GoodLevel(path.substr(2, server - 2))) return false;
    size_t share = path.find('\\', server + 1);
    if (share == std::string_view::npos || !GoodLevel(path.substr(server + 1, share - server - 1))) return false;
    return GoodLevels(path, share + 1);
}

bool IsKeyPath(std::string_view key, bool rootAlone) {
    size_t cut = key.find('\\');
    std::string root = Folded(key.substr(0, cut));
    if (std::none_of(std::begin(kRoots), std::end(kRoots), [&](const char* r) { return Folded(r) == root; }))
        return false;
    if (cut == std::string_view::npos) return rootAlone;
    for (size_t start = cut + 1;;) {
        size_t end = key.find('\\', start);
        std::string_view level = key.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        // Looser than the rule for paths: '/', ':' and ".." are ordinary text in a key name and
        // climb nowhere.
        if (level.empty() || std::any_of(level.begin(), level.end(), IsControl)) return false;
        if (end == std::string_view::npos) return true;
        start = end + 1;
    }
}

std::optional<std::string> ShellName(std::string_view text) {
    if (text.empty()) return std::nullopt;
    std::string name(text);
    QuotesToApostrophes(name);
    return ShellEntryName(name);
}

}  // namespace rigwell::removal
