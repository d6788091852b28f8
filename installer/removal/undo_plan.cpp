/*
 * Checks the data of each committed log action and turns it into an undo step, or into a problem
 * entry when the data does not parse or its key has no undo. Planner first collects the steps in
 * log order, remembering for each file path the step that removes it, so that a later registration
 * can be linked to its file. Result then reverses the order, moves containers to the end and
 * translates those links to the new positions. The path, key and name checks run before a step is
 * added, so the steps hold only targets that passed them. Nothing here touches the disk or the
 * registry.
 */
#include "removal/undo_plan.h"

#include <algorithm>
#include <map>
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

// Q(x): the text of x.
std::optional<std::string> OneField(std::string_view data) {
    // The size check keeps a lone quote from serving as both the opening and the closing one, and
    // keeps size() - 2 from wrapping.
    if (data.size() < 2 || data.front() != '"' || data.back() != '"') return std::nullopt;
    std::string_view inner = data.substr(1, data.size() - 2);
    if (inner.find('"') != std::string_view::npos) return std::nullopt;
    return std::string(inner);
}

// Q(a) + ", " + Q(b). The first never holds a double quote (paths, keys and folder names
// cannot), so the first ", " after it ends it; the second may hold any character.
std::optional<std::pair<std::string, std::string>> TwoFields(std::string_view data) {
    if (data.empty() || data.front() != '"') return std::nullopt;
    // The search starts after the opening quote, so an empty first field is found too. In "G",
    // "a", "b" the first field is G and the second is everything up to the last quote: a", "b.
    size_t split = data.find("\", \"", 1);
    if (split == std::string_view::npos) return std::nullopt;
    std::string_view first = data.substr(1, split - 1);
    std::string_view rest = data.substr(split + 4);
    // An empty rest means that the second field has no closing quote. An empty second field is
    // accepted here, since it names a key's default value; callers that need a name check for it.
    if (first.find('"') != std::string_view::npos || rest.empty() || rest.back() != '"') return std::nullopt;
    return std::pair{std::string(first), std::string(rest.substr(0, rest.size() - 1))};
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

class Planner {
public:
    explicit Planner(const LogReading& reading) : passedOver_(reading.problems) {
        for (const LoggedAction& action : reading.committed) Plan(action);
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
        if (key == "PrivateFile" || key == "SharedFile" || key == "SystemFile") {
            auto path = OneField(a.data);
            if (!path || !IsFullPath(*path, false)) return BadData(a);
            bool wasThere = std::find(a.notes.begin(), a.notes.end(), kNoteAlreadyUpToDate) != a.notes.end();
            std::optional<size_t>& latest = files_[Folded(*path)];
            // Cleared before the early return below, so that a registration after a file action
            // without a step is not linked to an older step for the same path.
            latest.reset();
            // A system file stays, and so does a private file that was there before.
            if (key == "SystemFile" || (key == "PrivateFile" && wasThere)) return;
            latest = Add(a, key == "SharedFile" ? UndoKind::SharedFile : UndoKind::RemoveFile, *path, "", false);
            forward_[*latest].step.wasThere = wasThere;
        } else if (key == "DllSelfRegister" || key == "ExeSelfRegister") {
            auto path = OneField(a.data);
            if (!path || !IsFullPath(*path, false)) return BadData(a);
            size_t at = Add(a, key == "DllSelfRegister" ? UndoKind::UnregisterLibrary : UndoKind::UnregisterProgram,
                            *path, "", false);
            // Only file actions logged before the registration are seen. Their steps have lower
            // indices, so after the reversal the registration is undone while its file is still
            // there.
            auto file = files_.find(Folded(*path));
            if (file != files_.end()) forward_[at].step.file = file->second;
        } else if (key == "RemoteRegister") {
            Pass(a, Damage::NotUndoable);
        } else if (key == "RegValue") {
            auto fields = TwoFields(a.data);
            if (!fields || !IsKeyPath(fields->first, true) || fields->second.find('\0') != std::string::npos)
                return BadData(a);
            Add(a, UndoKind::DeleteValue, fields->first, fields->second, false);
        } else if (key == "RegKey") {
            auto fields = TwoFields(a.data);
            if (!fields || !IsKeyPath(fields->first, true)) return BadData(a);
            // The first field may be a bare root, but the joined path must go below it. An empty
            // second field leaves a trailing backslash, which IsKeyPath refuses as an empty level.
            std::string full = fields->first + "\\" + fields->second;
            if (!IsKeyPath(full, false)) return BadData(a);
            Add(a, UndoKind::DeleteKey, full, "", false);
        } else if (key == "ShellLink") {
            auto fields = TwoFields(a.data);
            if (!fields) return BadData(a);
            // An empty folder stands for the programs folder itself, so it bypasses ShellName,
            // which returns nothing for empty text.
            std::optional<std::string> folder = fields->first.empty() ? std::string() : ShellName(fields->first);
            std::optional<std::string> caption = ShellName(fields->second);
            if (!folder || !caption) return BadData(a);
            Add(a, UndoKind::DeleteLink, *folder, *caption + ".lnk", false);
        } else if (key == "ShellFolder") {
            auto field = OneField(a.data);
            std::optional<std::string> folder = field ? ShellName(*field) : std::nullopt;
            if (!folder) return BadData(a);
            Add(a, UndoKind::RemoveFolder, *folder, "", true);
        } else if (key == "ProgManItem") {
            auto fields = TwoFields(a.data);
            if (!fields || !GoodName(fields->first) || !GoodName(fields->second)) return BadData(a);
            Add(a, UndoKind::DeleteItem, fields->first, fields->second, false);
        } else if (key == "ProgManGroup") {
            auto field = OneField(a.data);
            if (!field || !GoodName(*field)) return BadData(a);
            Add(a, UndoKind::DeleteGroup, *field, "", true);
        } else if (key == "CreateDir") {
            auto path = OneField(a.data);
            if (!path || !IsFullPath(*path, true)) return BadData(a);
            std::string dir = *path;
            // IsFullPath has already required a level below the root, so this cannot shorten a
            // drive root to "C:".
            if (dir.back() == '\\') dir.pop_back();
            Add(a, UndoKind::RemoveDir, dir, "", true);
        } else {
            Pass(a, Damage::UnknownKey);
        }
    }

    // A Program Manager name: not empty, no control character.
    static bool GoodName(const std::string& name) {
        return !name.empty() && std::none_of(name.begin(), name.end(), IsControl);
    }

    // Returns the index in forward_, which stays valid while planning because steps are only
    // appended.
    size_t Add(const LoggedAction& a, UndoKind kind, std::string target, std::string name, bool container) {
        UndoStep step;
        step.kind = kind;
        step.line = a.line;
        step.target = std::move(target);
        step.name = std::move(name);
        forward_.push_back({std::move(step), container});
        return forward_.size() - 1;
    }

    void BadData(const LoggedAction& a) { Pass(a, Damage::BadData); }
    void Pass(const LoggedAction& a, Damage damage) {
        passedOver_.push_back({a.line, damage, Showable(a.key + " " + a.data)});
    }

    std::vector<Planned> forward_;
    // For each file path (folded), the step of its latest action so far; none when it stays.
    std::map<std::string, std::optional<size_t>> files_;
    std::vector<LogProblem> passedOver_;
};

}  // namespace

UndoPlan PlanUndo(const LogReading& reading) { return Planner(reading).Result(); }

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

// Each character maps to one character, so separators cannot survive: "..\..\Windows" becomes
// ".._.._Windows", a single name inside the programs folder.
std::optional<std::string> ShellName(std::string_view text) {
    std::string name;
    for (char ch : text) {
        if (ch == '"')
            name += '\'';
        else if (IsControl(ch) || std::string_view("\\/:*?<>|").find(ch) != std::string_view::npos)
            name += '_';
        else
            name += ch;
    }
    if (name.empty() || name == "." || name == "..") return std::nullopt;
    return name;
}

}  // namespace rigwell::removal
