// Path texts, drives, the command-line tokenizer, platform tests, the counted busy pointer
// and the centring of forms.
#pragma once

#include "base/run.h"

#include <cstdint>
#include <optional>
#include <string>

namespace rigwell {

// Ends the text in "\" unless it already does (trailing blanks then stay).
void WithBackslash(std::string& text);
std::string CutAtNull(const std::string& text);
// Two leading separators, "\" or "/" in any mix (a single one, or none, counts too).
bool IsUncPath(const std::string& path);
// The server-and-share part of a network path; nothing for any other path.
std::optional<std::string> UncShareOf(const std::string& path);
std::string FileNamePart(const std::string& path);
std::string FileExtensionOf(const std::string& path);
// The next argument taken off the front of a command line: quoted, or ending before a blank,
// "-", "/" or a double quote. `failed` is set when there is none, or it is empty.
std::string NextCommandToken(std::string& text, bool& failed);

bool FileExists(Run& run, const std::string& path);
// The file is there by its directory entry, whether or not it can be opened: how the copy
// pass tells whether a destination file exists, which another program may hold open.
bool FileEntryExists(Run& run, const std::string& path);
bool DirHasEntries(Run& run, const std::string& directory);
std::string ParentDirOf(Run& run, const std::string& path);
// Error 53 when the system cannot convert the path.
std::string LongPathOf(Run& run, const std::string& path);
std::string ShortPathOf(Run& run, const std::string& path);
std::string GetWindowsDir(Run& run);
std::string GetSystemDir(Run& run);
// Drive 0 is A.
int16_t DriveTypeOf(Run& run, int drive);
std::string FirstFixedDriveRoot(Run& run);

bool IsWindowsNT(Run& run);
bool IsWindows95(Run& run);
bool HasNewShell(Run& run);

// 11 asks for the hourglass and 0 takes one request back; any other pointer is set at once.
void SetBusyPointer(Run& run, int16_t pointer);
// Centred horizontally, and in the upper 85 percent of the screen's height.
void CenterForm(Run& run, Form form);

// The sunken separator above a dialog's buttons, from (x, y) over `length` twips.
struct EtchedLine {
    double x;
    double y;
    double length;
};

}  // namespace rigwell
