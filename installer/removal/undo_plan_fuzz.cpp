// Fuzz target for the log reader and the planner: any input ends in steps and a list of what
// was passed over, never a crash; and every step undoes an action of the log and names only
// what that action's data or its notes name, in either mode.
#include "removal/log_reader.h"
#include "removal/undo_plan.h"

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace rigwell::removal;

void Require(bool condition) {
    if (!condition) std::abort();
}

// The lines of the log, as the writer ends them.
std::vector<std::string> Lines(const std::string& log) {
    std::vector<std::string> lines;
    for (size_t start = 0, end; (end = log.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(log.substr(start, end - start));
    return lines;
}

// The fields after the tag, each with its "%XX" escapes undone (checked here on their own).
std::optional<std::vector<std::string>> Fields(const std::string& line) {
    std::vector<std::string> fields;
    size_t tab = line.find('\t');
    while (tab != std::string::npos) {
        size_t next = line.find('\t', tab + 1);
        std::string raw = line.substr(tab + 1, next == std::string::npos ? std::string::npos : next - tab - 1);
        std::string field;
        for (size_t i = 0; i < raw.size(); ++i) {
            if (raw[i] != '%') {
                field += raw[i];
                continue;
            }
            if (i + 2 >= raw.size()) return std::nullopt;
            field += static_cast<char>(std::strtol(raw.substr(i + 1, 2).c_str(), nullptr, 16));
            i += 2;
        }
        fields.push_back(field);
        tab = next;
    }
    return fields;
}

std::string Q(const std::string& text) { return "\"" + text + "\""; }

bool HasTag(const std::string& line, const char* tag) { return line.rfind(std::string(tag) + "\t", 0) == 0 || line == tag; }

// The data of the ACTION at this line.
std::string ActionDataAt(const std::vector<std::string>& lines, size_t number) {
    const std::string& action = lines.at(number - 1);
    Require(HasTag(action, "ACTION"));
    auto fields = Fields(action);
    Require(fields && fields->size() == 2);
    return (*fields)[1];
}

bool NoStepUp(const std::string& path) {
    return path.find("\\..\\") == std::string::npos && path.find("\\.\\") == std::string::npos &&
           (path.size() < 3 || path.compare(path.size() - 3, 3, "\\..") != 0) && path.find('/') == std::string::npos;
}

void CheckStep(const UndoStep& s, const std::string& data) {
    switch (s.kind) {
    case UndoKind::RemoveFile:
    case UndoKind::SharedFile:
    case UndoKind::UnregisterLibrary:
    case UndoKind::UnregisterProgram:
        Require(data == Q(s.target) && NoStepUp(s.target));
        Require((s.target.size() > 3 && s.target[1] == ':' && s.target[2] == '\\') || s.target.rfind("\\\\", 0) == 0);
        break;
    case UndoKind::RemoveDir:
        // Its own directory, or the folder of a backup its notes name.
        Require((data == Q(s.target) || data == Q(s.target + "\\") || IsFullPath(s.target, true)) && NoStepUp(s.target));
        break;
    case UndoKind::DeleteValue:
    case UndoKind::DeleteItem: Require(data == Q(s.target) + ", " + Q(s.name)); break;
    case UndoKind::DeleteGroup: Require(data == Q(s.target)); break;
    case UndoKind::DeleteKey: {
        bool named = false;
        for (size_t cut = s.target.find('\\'); cut != std::string::npos && !named; cut = s.target.find('\\', cut + 1))
            named = data == Q(s.target.substr(0, cut)) + ", " + Q(s.target.substr(cut + 1));
        Require(named);
        break;
    }
    case UndoKind::DeleteLink:
        Require(s.name.size() > 4 && s.name.compare(s.name.size() - 4, 4, ".lnk") == 0);
        [[fallthrough]];
    case UndoKind::RemoveFolder:
        for (const std::string* name : {&s.target, &s.name})
            Require(name->find_first_of("\\/:") == std::string::npos && *name != "." && *name != "..");
        break;
    // Named by the action's notes, which the planner reads only as full paths and keys.
    case UndoKind::RestoreFile:
        Require(IsFullPath(s.target, false) && IsFullPath(s.name, false) && NoStepUp(s.target));
        break;
    case UndoKind::DropRunFile: Require(IsFullPath(s.target, false) && NoStepUp(s.target)); break;
    case UndoKind::DropTempCopies: Require(IsFullPath(s.target, true) && NoStepUp(s.target)); break;
    case UndoKind::RestoreValue: Require(IsKeyPath(s.target, true)); break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string log(reinterpret_cast<const char*>(data), size);
    LogReading reading = ReadInstallLog(log);
    const std::vector<std::string> lines = Lines(log);
    for (UndoMode mode : {UndoMode::Removal, UndoMode::Rollback}) {
        UndoPlan plan = PlanUndo(reading, mode);
        std::set<size_t> used;
        std::optional<size_t> previous;
        bool containers = false;
        for (size_t i = 0; i < plan.steps.size(); ++i) {
            const UndoStep& s = plan.steps[i];
            Require(s.line >= 1 && s.line <= lines.size());
            used.insert(s.line);
            CheckStep(s, ActionDataAt(lines, s.line));
            // The last action first; the containers after all the rest.
            if (IsContainer(s.kind) && !containers) containers = true, previous.reset();
            Require(IsContainer(s.kind) == containers);
            Require(!previous || s.line <= *previous);
            previous = s.line;
            if (s.file) {
                const UndoStep& file = plan.steps.at(*s.file);
                Require(*s.file > i && (file.kind == UndoKind::RemoveFile || file.kind == UndoKind::SharedFile));
                Require(file.line < s.line);
            }
        }
        for (const LogProblem& p : plan.passedOver) Require(p.line >= 1 && p.line <= lines.size() + 1 && !used.count(p.line));
    }
    return 0;
}
