#include "files/setup_list.h"

#include "base/drive_checks.h"
#include "base/messages.h"
#include "base/paths.h"
#include "base/run_error.h"
#include "base/text.h"
#include "base/text_to_number.h"
#include "system/registry.h"

#include <array>
#include <optional>

namespace rigwell {

// Each 32-bit word holds two parts, the higher one first: 0x00010002 is major 1, minor 2. A part
// above 32767 comes out negative, and SetParts turns it back into the same bits.
VersionParts PartsOf(const VersionInfo& v) {
    auto part = [](uint32_t word, int shift) { return static_cast<int16_t>((word >> shift) & 0xFFFF); };
    return {part(v.FileVersionMS, 16), part(v.FileVersionMS, 0), part(v.FileVersionLS, 16), part(v.FileVersionLS, 0)};
}

void SetParts(VersionInfo& v, const VersionParts& p) {
    auto word = [](int16_t high, int16_t low) {
        // The casts to uint16_t come first because a negative low part would otherwise be widened
        // with one bits and overwrite the high part.
        return static_cast<uint32_t>(static_cast<uint16_t>(high)) << 16 | static_cast<uint16_t>(low);
    };
    v.FileVersionMS = word(p.Major, p.Minor);
    v.FileVersionLS = word(p.Third, p.Fourth);
}

// Reads one field, quoted or not, and leaves the position on the comma after it or at the line's
// end; the caller steps over the comma. An empty field counts as failed, and the position is not
// put back then.
std::string NextFileField(const std::string& line, size_t& position, bool& failed) {
    auto fail = [&] {
        failed = true;
        return std::string();
    };
    // Callers step over a comma that may not be there, so the position can lie past the end, where
    // substr would throw.
    position = std::min(position, line.size());
    while (position < line.size() && line[position] == ' ') ++position;
    std::string field;
    if (position >= line.size() || line[position] != '"') {
        size_t comma = line.find(',', position);
        size_t end = comma == std::string::npos ? line.size() : comma;
        field = line.substr(position, end - position);
        position = end;
    } else {
        size_t close = line.find('"', position + 1);
        if (close == std::string::npos) return fail();
        field = line.substr(position + 1, close - position - 1);
        position = close + 1;
        while (position < line.size() && line[position] == ' ') ++position;
        if (position < line.size() && line[position] != ',') return fail();
    }
    field = TrimBlanks(field);
    if (field.empty()) return fail();
    failed = false;
    return field;
}

// Reads up to four parts between dots and ignores what follows a fourth dot. If one part cannot be
// converted, all four become zero, so no half-read version remains.
void ParseVersionText(const std::string& text, VersionInfo& version) {
    std::array<std::string, 4> pieces;
    size_t from = 0;
    for (size_t i = 0; i < pieces.size() && from <= text.size(); ++i) {
        size_t dot = text.find('.', from);
        pieces[i] = text.substr(from, dot == std::string::npos ? std::string::npos : dot - from);
        // One past the end stops the loop after the last piece; a text that ends in a dot still
        // gets one empty piece more.
        from = dot == std::string::npos ? text.size() + 1 : dot + 1;
    }
    VersionParts parts;
    try {
        parts = {ToInt16(TextToNumber(pieces[0])), ToInt16(TextToNumber(pieces[1])),
                 ToInt16(TextToNumber(pieces[2])), ToInt16(TextToNumber(pieces[3]))};
    } catch (const RunError&) {
        parts = {};
    }
    SetParts(version, parts);
}

namespace {

// The directory a macro stands for, without its trailing backslash perhaps; nothing when the
// text is no macro.
std::optional<std::string> MacroValue(Run& run, const std::string& macro) {
    Globals& g = run.g;
    auto is = [&](const char* name) { return EqualNoCase(macro, name); };
    if (is("$(AppPath)")) return g.DestinationDir.empty() ? "?" : g.DestinationDir;
    if (is("$(WinPath)")) return g.WindowsDir;
    if (is("$(WinSysPath)") || is("$(WinSysPathSysFile)")) return g.SystemDir;
    if (is("$(ProgramFiles)")) {
        std::string dir;
        if (HasNewShell(run)) {
            OwnedRegKey key(run);
            if (OpenRegKey(run, kHkeyLocalMachine, kCurrentVersionKey, key.Out()))
                QueryRegValue(run, key.get(), "ProgramFilesDir", dir);
        }
        return dir.empty() ? FirstFixedDriveRoot(run) : dir;
    }
    if (is("$(CommonFiles)")) {
        std::string dir = GetCommonFilesDir(run);
        return dir.empty() ? g.WindowsDir : dir;
    }
    if (is("$(CommonFilesSys)")) {
        std::string dir = GetCommonFilesDir(run);
        // "System\" is added directly, which relies on the common directory ending in a backslash.
        return dir.empty() ? g.SystemDir : dir + "System\\";
    }
    if (is("$(MSDAOPath)")) return GetDaoDir(run);
    return std::nullopt;
}

}  // namespace

// Only a macro at the very start is expanded. With C:\WINDOWS as its value, "$(WinPath)\Fonts"
// becomes "C:\WINDOWS\Fonts": the value gets its backslash and the one in the text is skipped. An
// unknown macro is treated as a relative path.
std::string ExpandDestMacro(Run& run, const std::string& text) {
    if (text.rfind("$(", 0) == 0) {
        size_t close = text.find(')');
        std::optional<std::string> value;
        if (close != std::string::npos) value = MacroValue(run, text.substr(0, close + 1));
        if (value) {
            WithBackslash(*value);
            size_t rest = close + 1;
            if (rest < text.size() && text[rest] == '\\') ++rest;
            return *value + text.substr(rest);
        }
    }
    // Relative means no drive colon in second place and no leading backslash; an empty text gives
    // the destination directory itself.
    bool relative = (text.size() < 2 || text[1] != ':') && (text.empty() || text[0] != '\\');
    return relative ? run.g.DestinationDir + text : text;
}

namespace {

// Shows why the line cannot be used and ends the run.
void RefuseFileLine(Run& run, const std::string& section, const std::string& line) {
    Globals& g = run.g;
    std::string message = g.SetupListFile + g.LF2 + LoadResText(run, kTextInvalidLine) + g.LF2 +
                          LoadResText(run, kTextSection) + section + g.LF + line;
    SetupMessage(run, message, kIconStop, g.AppTitle);
    QuitSetup(run, Form::frmRigwell, kExitFailure);
}

// The text from `position` up to the next comma, and `position` past that comma; false when
// no comma follows.
bool TakeField(const std::string& line, size_t& position, std::string& field) {
    size_t comma = line.find(',', position);
    if (comma == std::string::npos) return false;
    field = line.substr(position, comma - position);
    position = comma + 1;
    return true;
}

// The checks of one line in order; false at the first that fails.
bool ReadFileLine(Run& run, const std::string& line, FileLineInfo& info, LinePass& state) {
    size_t firstComma = line.find(',');
    if (firstComma == std::string::npos) throw RunError(kErrInvalidArgument);
    info.DiskNumber = ToInt16(TextToNumber(line.substr(0, firstComma)));
    if (info.DiskNumber < 1) return false;
    size_t secondComma = line.find(',', firstComma + 1);
    if (secondComma == std::string::npos) return false;
    info.IsSplit = secondComma > firstComma + 1;

    bool failed = false;
    size_t position = secondComma + 1;
    info.SourceName = NextFileField(line, position, failed);
    if (failed || IsUncPath(info.SourceName)) return false;
    ++position;
    info.DestName = NextFileField(line, position, failed);
    if (failed || IsUncPath(info.DestName)) return false;

    bool fullLine = position < line.size() && line[position] == ',';
    if (fullLine) {
        ++position;
    } else {
        if (state.SplitDestName.empty()) return false;  // a piece with no split open
        info.DestDir.clear();
    }

    bool sameFile = EqualNoCase(state.SplitDestName, info.DestName);
    if (info.IsSplit) {
        if (state.SplitDestName.empty())
            state.SplitDestName = info.DestName;
        else if (!sameFile)
            return false;
    } else {
        if (!state.SplitDestName.empty() && !sameFile) return false;
        state.SplitDestName.clear();
    }
    if (!fullLine) return true;

    std::string dir;
    if (!TakeField(line, position, dir)) return false;
    // Trailing blanks would become a directory name "\ " before the file's name, as in "C:\APP\ A.EXE".
    dir = TrimTrailingBlanks(dir);
    if (FindNoCase(dir, "$(WinSysPathSysFile)") != std::string::npos) info.IsSystemFile = true;
    info.DestDir = ValidateDirPath(run, ExpandDestMacro(run, dir), false, false);
    if (IsUncPath(info.DestDir)) return false;  // "" too

    if (!TakeField(line, position, info.Registration)) return false;

    std::string shared;
    if (!TakeField(line, position, shared)) return false;
    if (EqualNoCase(shared, "$(Shared)")) {
        if (info.IsSystemFile) return false;
        info.IsShared = true;
    } else if (!shared.empty()) {
        return false;
    }

    std::string date;
    if (!TakeField(line, position, date) || !IsDateText(date)) return false;
    info.FileDate = ParseLineDate(date);

    size_t comma = line.find(',', position);
    info.FileSize = ToInt32(TextToNumber(line.substr(position, comma == std::string::npos ? comma : comma - position)));
    if (info.FileSize < 0) return false;
    if (comma != std::string::npos) {
        ParseVersionText(line.substr(comma + 1), info.Version);
    } else {
        VersionParts parts = PartsOf(info.Version);
        parts.Major = kNoVersion;
        SetParts(info.Version, parts);
    }
    return true;
}

}  // namespace

bool ParseFileLine(Run& run, const std::string& section, int32_t lineNumber, FileLineInfo& info, LinePass& pass) {
    info.IsShared = false;
    info.IsSystemFile = false;
    auto key = [&](int32_t n) { return ReadSetupKey(run, run.g.SetupListFile, section, "File" + std::to_string(n)); };
    std::string line = key(lineNumber);
    if (line.empty()) {
        // A list that ends inside a split file lacks its last piece: its last line is the fault.
        if (!pass.SplitDestName.empty() && lineNumber > 1) RefuseFileLine(run, section, key(lineNumber - 1));
        return false;
    }
    if (ReadFileLine(run, line, info, pass)) return true;
    RefuseFileLine(run, section, line);
    return false;
}

std::vector<FileLine> ReadFileLines(Run& run, const std::string& section) {
    std::vector<FileLine> lines;
    LinePass pass;
    FileLineInfo info;
    for (int32_t n = 1;; ++n) {
        bool more = false;
        if (!IgnoreErrors([&] { more = ParseFileLine(run, section, n, info, pass); })) continue;
        if (!more) return lines;
        lines.push_back({n, info});
    }
}

}  // namespace rigwell
