#include "files/disk_space.h"

#include "files/setup_list.h"
#include "base/drive_checks.h"
#include "base/messages.h"
#include "base/paths.h"
#include "base/run_error.h"
#include "base/text.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <functional>

namespace rigwell {

namespace {

// Reads a figure of the current drive on `drive` (its text such as "C:" given to `read`), which
// is made current for it; -1 after reporting with `failureText` when that cannot be done.
int64_t ReadOnDrive(Run& run, const std::string& drive, int16_t failureText,
                    const std::function<int64_t(const std::string&)>& read) {
    Globals& g = run.g;
    FileSystem& files = run.os.files;
    std::string remembered;
    IgnoreErrors([&] { remembered = files.CurrentDirectory(); });
    std::string driveText =
        drive.size() < 3 && drive.find(':') != std::string::npos ? drive : drive.substr(0, 1) + ":";
    int64_t result = -1;
    std::string error;
    try {
        files.ChangeDirectory(driveText);
        if (EqualNoCase(files.CurrentDirectory().substr(0, 2), driveText)) result = read(driveText);
    } catch (const RunError& e) {
        error = e.what();
        result = -1;
    }
    if (result == -1) {
        IgnoreErrors([&] {
            SetupMessage(run, error + g.LF2 + LoadResText(run, failureText) + driveText, kIconExclamation, g.AppTitle);
        });
    }
    // The whole directory comes back, not only its drive.
    if (!remembered.empty()) IgnoreErrors([&] { files.ChangeDirectory(remembered); });
    return result;
}

size_t EntryOf(const DiskSpace& space, const std::string& drive) {
    return FindNoCase(space.Letters, drive.substr(0, 1));
}

size_t AddDrive(Run& run, DiskSpace& space, char letter) {
    std::string drive(1, letter);
    DriveSpace entry;
    entry.FreeBytes = DriveFreeSpace(run, drive);
    entry.AllocationUnit = DriveAllocUnit(run, drive);
    space.Letters += letter;
    space.Drives.push_back(entry);
    return space.Drives.size() - 1;
}

// frmDskSpace, unless the user has accepted a shortfall already: false when the user wants
// another destination.
bool AcceptShortfall(Run& run, const DiskSpace& space) {
    if (run.state.SpaceWarningAccepted) return true;
    DiskSpaceChoice choice{DiskSpaceRows(space.Drives, space.Letters)};
    run.os.screen.ShowDiskSpace(choice);
    if (!choice.InstallNow) return false;
    run.state.SpaceWarningAccepted = true;
    return true;
}

}  // namespace

int64_t DriveFreeSpace(Run& run, const std::string& drive) {
    return ReadOnDrive(run, drive, kTextFreeSpaceError, [&](const std::string& driveText) -> int64_t {
        int32_t free = run.os.toolkit.DISKSPACEFREE();
        if (free != INT32_MAX) return free;
        // At the library's ceiling: at least that much, and the system says how much more.
        return std::max<int64_t>(free, run.os.system.FreeBytes(driveText + "\\"));
    });
}

int32_t DriveAllocUnit(Run& run, const std::string& drive) {
    return static_cast<int32_t>(
        ReadOnDrive(run, drive, kTextAllocUnitError, [&](const std::string&) { return run.os.toolkit.AllocUnit(); }));
}

int64_t RoundToAllocUnit(const DiskSpace& space, int64_t size, const std::string& drive) {
    size_t entry = EntryOf(space, drive);
    if (entry == std::string::npos || drive.empty()) throw RunError(kErrSubscript);
    int64_t unit = space.Drives[entry].AllocationUnit;
    if (unit == 0) throw RunError(kErrDivisionByZero);
    if (unit < 0) return size;  // the unit could not be read
    int64_t remainder = size % unit;
    return remainder != 0 ? size + (unit - remainder) : size;
}

void InitDiskSpace(Run& run, DiskSpace& space) {
    space.Letters.clear();
    space.Drives.clear();
    space.TotalBytes = 0;
    space.TempDir = UpperCased(run.os.system.Environment("TMP"));
    if (space.TempDir.empty()) space.TempDir = UpperCased(run.os.system.Environment("TEMP"));
    if (space.TempDir.empty()) return;
    WithBackslash(space.TempDir);
    if (IsDriveReady(run, space.TempDir, LoadResText(run, kTextTempDriveNotReady)))
        AddDrive(run, space, space.TempDir[0]);
    else
        space.TempDir.clear();
}

void CalcDiskSpace(Run& run, const std::string& section, DiskSpace& space) {
    Globals& g = run.g;
    try {
        FileLineInfo info;
        LinePass pass;
        size_t entry = 0;
        int64_t rounded = 0;
        // The last full line was a split piece; the length of the file it would replace.
        bool splitPending = false;
        int64_t existingLength = 0;
        for (int32_t n = 1; ParseFileLine(run, section, n, info, pass); ++n) {
            if (!info.DestDir.empty()) {
                splitPending = info.IsSplit;
                char letter = info.DestDir[0];
                entry = EntryOf(space, std::string(1, letter));
                if (entry == std::string::npos) entry = AddDrive(run, space, letter);
                rounded = RoundToAllocUnit(space, info.FileSize, std::string(1, letter));
                space.TotalBytes += rounded;
                std::string existing = info.DestDir + info.DestName;
                existingLength = FileEntryExists(run, existing) ? run.os.files.FileLength(existing) : 0;
            }
            // A split file counts once, with its first line's size and drive, at its last piece.
            if (!info.IsSplit) {
                if (splitPending && rounded > space.LargestSplitSize) space.LargestSplitSize = rounded;
                space.Drives[entry].RequiredBytes += std::max<int64_t>(rounded - existingLength, 0);
            }
        }
    } catch (const RunError& error) {
        SetupMessage(run, error.what() + g.LF2 + LoadResText(run, kTextDiskSpaceError), kIconStop, g.MessageTitle);
        QuitSetup(run, Form::frmMessage, kExitFailure);
    }
}

bool CheckDiskSpace(Run& run, DiskSpace& space) {
    std::optional<size_t> candidate;
    int64_t bestSurplus = 0;
    for (size_t i = 0; i < space.Drives.size(); ++i) {
        const DriveSpace& drive = space.Drives[i];
        int64_t surplus = drive.FreeBytes - drive.RequiredBytes;
        if (surplus < 0) {
            if (!AcceptShortfall(run, space)) return false;
        } else if (!space.TempDir.empty()) {
            if (EqualNoCase(space.Letters.substr(i, 1), space.TempDir.substr(0, 1))) candidate = i;
        } else if (surplus > bestSurplus) {
            candidate = i;
            bestSurplus = surplus;
        }
    }
    if (!candidate) return true;
    DriveSpace& chosen = space.Drives[*candidate];
    chosen.RequiredBytes += space.LargestSplitSize;
    if (chosen.FreeBytes < chosen.RequiredBytes && !AcceptShortfall(run, space)) return false;
    if (space.TempDir.empty()) space.TempDir = space.Letters.substr(*candidate, 1) + ":\\";
    return true;
}

std::string Kilobytes(int64_t bytes) {
    // llround takes halves away from zero, so 512 bytes give "1 K"; an unread figure of -1 gives
    // "0 K".
    return std::to_string(std::llround(static_cast<double>(bytes) / 1024)) + " K";
}

std::vector<DiskSpaceRow> DiskSpaceRows(const std::vector<DriveSpace>& drives, const std::string& letters) {
    std::vector<DiskSpaceRow> rows;
    for (size_t i = 0; i < drives.size(); ++i) {
        const DriveSpace& d = drives[i];
        // The shortfall is taken in bytes and rounded afterwards, so it may differ by 1 K from the
        // difference of the two figures shown.
        int64_t needed = d.FreeBytes < d.RequiredBytes ? d.RequiredBytes - d.FreeBytes : 0;
        rows.push_back(
            {letters.substr(i, 1) + ":", Kilobytes(d.RequiredBytes), Kilobytes(d.FreeBytes), Kilobytes(needed)});
    }
    return rows;
}

DiskSpaceLayout ArrangeDiskSpace(size_t rows, double templateTop, double templateHeight, double spaceTop,
                                 double buttonHeight, double innerWidth) {
    auto whole = [](double twips) { return std::nearbyint(twips); };
    DiskSpaceLayout l{};
    // A row is 1.6 times the template's height; 216 gives 345.6, rounded to 346. Row tops and the
    // space's height build on the rounded value, so rows don't drift apart.
    l.rowHeight = whole(templateHeight * 1.6);
    for (size_t i = 0; i < rows; ++i) l.rowTops.push_back(templateTop + l.rowHeight * static_cast<double>(i));
    l.spaceHeight = l.rowHeight * static_cast<double>(rows);
    l.buttonTop = spaceTop + l.spaceHeight + buttonHeight;
    l.formHeight = l.buttonTop + 2.5 * buttonHeight;
    l.lineX = 100;
    l.lineY = whole(l.buttonTop - buttonHeight / 2);
    l.lineLength = whole(innerWidth - 200);
    return l;
}

void DiskSpaceInstall(Run& run, DiskSpaceChoice& choice) {
    choice.InstallNow = true;
    run.os.screen.Unload(Form::frmDskSpace);
}

void DiskSpaceChangeDrive(Run& run, DiskSpaceChoice& choice) {
    choice.InstallNow = false;
    run.os.screen.Unload(Form::frmDskSpace);
}

// When the user declines to exit, QuitSetup returns and the dialog stays open.
void DiskSpaceExit(Run& run) { QuitSetup(run, Form::frmDskSpace, kExitUserLeft); }

}  // namespace rigwell
