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
#include <functional>

namespace rigwell {

namespace {

std::string Upper(std::string text) {
    for (char& ch : text) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return text;
}

// Reads a figure of the current drive on `drive`, which is made current for it; -1 after
// reporting with `failureText` when that cannot be done.
int32_t ReadOnDrive(Run& run, const std::string& drive, int16_t failureText, const std::function<int32_t()>& read) {
    Globals& g = run.g;
    FileSystem& files = run.os.files;
    std::string remembered;
    IgnoreErrors([&] { remembered = files.CurrentDirectory(); });
    std::string driveText =
        drive.size() < 3 && drive.find(':') != std::string::npos ? drive : drive.substr(0, 1) + ":";
    int32_t result = -1;
    std::string error;
    try {
        files.ChangeDirectory(driveText);
        if (EqualNoCase(files.CurrentDirectory().substr(0, 2), driveText)) result = read();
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

size_t EntryOf(Run& run, const std::string& drive) {
    return FindNoCase(run.g.DriveLetters, drive.substr(0, 1));
}

size_t AddDrive(Run& run, char letter) {
    Globals& g = run.g;
    std::string drive(1, letter);
    DriveSpace entry;
    entry.FreeBytes = DriveFreeSpace(run, drive);
    entry.AllocationUnit = DriveAllocUnit(run, drive);
    g.DriveLetters += letter;
    g.DriveTable.push_back(entry);
    return g.DriveTable.size() - 1;
}

// frmDskSpace, unless the user has accepted a shortfall already: false when the user wants
// another destination.
bool AcceptShortfall(Run& run) {
    Globals& g = run.g;
    if (g.State.SpaceWarningAccepted) return true;
    run.os.screen.ShowDiskSpace();
    if (g.DialogResult != 1) return false;
    g.State.SpaceWarningAccepted = true;
    return true;
}

}  // namespace

int32_t DriveFreeSpace(Run& run, const std::string& drive) {
    return ReadOnDrive(run, drive, kTextFreeSpaceError, [&] { return run.os.toolkit.DISKSPACEFREE(); });
}

int32_t DriveAllocUnit(Run& run, const std::string& drive) {
    return ReadOnDrive(run, drive, kTextAllocUnitError, [&] { return run.os.toolkit.AllocUnit(); });
}

int64_t RoundToAllocUnit(Run& run, int64_t size, const std::string& drive) {
    size_t entry = EntryOf(run, drive);
    if (entry == std::string::npos || drive.empty()) throw RunError(kErrSubscript);
    int64_t unit = run.g.DriveTable[entry].AllocationUnit;
    if (unit == 0) throw RunError(kErrDivisionByZero);
    if (unit < 0) return size;  // the unit could not be read
    int64_t remainder = size % unit;
    return remainder != 0 ? size + (unit - remainder) : size;
}

void InitDiskSpace(Run& run) {
    Globals& g = run.g;
    g.DriveLetters.clear();
    g.DriveTable.clear();
    g.TotalBytes = 0;
    g.TempDir = Upper(run.os.system.Environment("TMP"));
    if (g.TempDir.empty()) g.TempDir = Upper(run.os.system.Environment("TEMP"));
    if (g.TempDir.empty()) return;
    WithBackslash(g.TempDir);
    if (IsDriveReady(run, g.TempDir, LoadResText(run, kTextTempDriveNotReady)))
        AddDrive(run, g.TempDir[0]);
    else
        g.TempDir.clear();
}

void CalcDiskSpace(Run& run, const std::string& section) {
    Globals& g = run.g;
    InstallState& state = g.State;
    try {
        FileLineInfo info;
        size_t entry = 0;
        int64_t rounded = 0;
        for (int32_t n = 1; ParseFileLine(run, section, n, info); ++n) {
            if (!info.DestDir.empty()) {
                state.SplitPending = info.IsSplit;
                char letter = info.DestDir[0];
                entry = EntryOf(run, std::string(1, letter));
                if (entry == std::string::npos) entry = AddDrive(run, letter);
                rounded = RoundToAllocUnit(run, info.FileSize, std::string(1, letter));
                g.TotalBytes += rounded;
                std::string existing = info.DestDir + info.DestName;
                state.ExistingLength = FileExists(run, existing) ? run.os.files.FileLength(existing) : 0;
            }
            // A split file counts once, with its first line's size and drive, at its last piece.
            if (!info.IsSplit) {
                if (state.SplitPending && rounded > g.LargestSplitSize) g.LargestSplitSize = rounded;
                g.DriveTable[entry].RequiredBytes += std::max<int64_t>(rounded - state.ExistingLength, 0);
            }
        }
    } catch (const RunError& error) {
        SetupMessage(run, error.what() + g.LF2 + LoadResText(run, kTextDiskSpaceError), kIconStop, g.MessageTitle);
        QuitSetup(run, Form::frmMessage, kExitFailure);
    }
}

bool CheckDiskSpace(Run& run) {
    Globals& g = run.g;
    std::optional<size_t> candidate;
    int64_t bestSurplus = 0;
    for (size_t i = 0; i < g.DriveTable.size(); ++i) {
        const DriveSpace& drive = g.DriveTable[i];
        int64_t surplus = drive.FreeBytes - drive.RequiredBytes;
        if (surplus < 0) {
            if (!AcceptShortfall(run)) return false;
        } else if (!g.TempDir.empty()) {
            if (EqualNoCase(g.DriveLetters.substr(i, 1), g.TempDir.substr(0, 1))) candidate = i;
        } else if (surplus > bestSurplus) {
            candidate = i;
            bestSurplus = surplus;
        }
    }
    if (!candidate) return true;
    DriveSpace& chosen = g.DriveTable[*candidate];
    chosen.RequiredBytes += g.LargestSplitSize;
    if (chosen.FreeBytes < chosen.RequiredBytes && !AcceptShortfall(run)) return false;
    if (g.TempDir.empty()) g.TempDir = g.DriveLetters.substr(*candidate, 1) + ":\\";
    return true;
}

std::string Kilobytes(int64_t bytes) {
    return std::to_string(std::llround(static_cast<double>(bytes) / 1024)) + " K";
}

std::vector<DiskSpaceRow> DiskSpaceRows(const std::vector<DriveSpace>& drives, const std::string& letters) {
    std::vector<DiskSpaceRow> rows;
    for (size_t i = 0; i < drives.size(); ++i) {
        const DriveSpace& d = drives[i];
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

void DiskSpaceInstall(Run& run) {
    run.g.DialogResult = 1;
    run.os.screen.Unload(Form::frmDskSpace);
}

void DiskSpaceChangeDrive(Run& run) {
    run.g.DialogResult = 2;
    run.os.screen.Unload(Form::frmDskSpace);
}

void DiskSpaceExit(Run& run) { QuitSetup(run, Form::frmDskSpace, kExitUserLeft); }

}  // namespace rigwell
