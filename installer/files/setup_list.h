// The setup information file SETUP.LST, read through the system's profile reader: its keys,
// the file lines of a files section with all their checks, and the destination macros.
#pragma once

#include "files/line_date.h"
#include "base/run.h"
#include "base/setup_key.h"

#include <cstdint>
#include <string>
#include <vector>

namespace rigwell {

// A file's version in the layout of the system's fixed file-information record.
struct VersionInfo {
    uint32_t Signature = 0;
    uint32_t StrucVersion = 0;
    uint32_t FileVersionMS = 0;
    uint32_t FileVersionLS = 0;
    uint32_t ProductVersionMS = 0;
    uint32_t ProductVersionLS = 0;
    uint32_t FileFlagsMask = 0;
    uint32_t FileFlags = 0;
    uint32_t FileOS = 0;
    uint32_t FileType = 0;
    uint32_t FileSubtype = 0;
    uint32_t FileDateMS = 0;
    uint32_t FileDateLS = 0;
};
static_assert(sizeof(VersionInfo) == 52);

// The major part of a file without a known version.
inline constexpr int16_t kNoVersion = 32767;

// The four signed parts of the file version.
struct VersionParts {
    int16_t Major = 0;
    int16_t Minor = 0;
    int16_t Third = 0;
    int16_t Fourth = 0;
    bool operator==(const VersionParts&) const = default;
};
VersionParts PartsOf(const VersionInfo& version);
void SetParts(VersionInfo& version, const VersionParts& parts);

// One file line. ParseFileLine overwrites what it reads and leaves the rest as it was.
struct FileLineInfo {
    int16_t DiskNumber = 0;
    bool IsSplit = false;
    std::string SourceName;
    std::string DestName;
    // Full, ending in "\"; empty for a continuation piece of a split file.
    std::string DestDir;
    std::string Registration;
    bool IsShared = false;
    bool IsSystemFile = false;
    CalendarDate FileDate;
    int32_t FileSize = 0;
    VersionInfo Version;
};

// What a pass over the file lines carries from one line to the next: the destination name of
// the split file whose pieces are being read, "" when none is open. A pass starts with a new one.
struct LinePass {
    std::string SplitDestName;
};

// Reads the section's key "File" + lineNumber of SetupListFile into `info`: false when the key
// is missing or empty (the end of the list). An invalid line ends the run with its message, and
// so does the last line when the list ends inside a split file; a number too large, a line
// without a comma and a date not written with "/" are run-time errors.
bool ParseFileLine(Run& run, const std::string& section, int32_t lineNumber, FileLineInfo& info, LinePass& pass);

// One file line as a pass read it: its number N (of the key "File" + N) and its fields. The
// fields that a short line does not have are those of the line before it.
struct FileLine {
    int32_t Number = 0;
    FileLineInfo Info;
};
// Every file line of the section in order, as one pass reads them; a line that raises a
// run-time error is left out.
std::vector<FileLine> ReadFileLines(Run& run, const std::string& section);

// A name field from `position` (an index into the line): quoted (it may hold commas) or up to
// the next comma, trimmed. `position` moves to the comma that ends the field, or to the end.
// `failed` is set for an empty field, an unclosed quote, or text after the closing quote.
std::string NextFileField(const std::string& line, size_t& position, bool& failed);

// Fills the four version parts from a dotted text; a part too large makes them all 0.
void ParseVersionText(const std::string& text, VersionInfo& version);

// The text with its leading destination macro replaced by that directory; a relative text
// is taken below DestinationDir.
std::string ExpandDestMacro(Run& run, const std::string& text);

}  // namespace rigwell
