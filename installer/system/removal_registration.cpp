#include "system/removal_registration.h"

#include "base/install_log.h"
#include "base/messages.h"
#include "base/paths.h"
#include "base/run_error.h"
#include "base/setup_key.h"
#include "base/text.h"
#include "base/undo_notes.h"
#include "system/program_group.h"
#include "system/registry.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace rigwell {

namespace {

constexpr int kLastNumberedLog = 999;

// RWUNINST.LOG in the directory, else the first of RWUNINST.000 to .999 that is free; "" when
// all are taken.
std::string FreeLogName(Run& run, const std::string& directory) {
    // The name is appended directly, so the directory must end in a backslash.
    std::string name = directory + kRemovalName + ".LOG";
    if (!FileExists(run, name)) return name;
    for (int n = 0; n <= kLastNumberedLog; ++n) {
        // A dot, three digits and the closing zero take five of the eight characters, as long as
        // the number stays within 999.
        char extension[8];
        std::snprintf(extension, sizeof extension, ".%03d", n);
        name = directory + kRemovalName + extension;
        if (!FileExists(run, name)) return name;
    }
    return "";
}

// The first "RWUNINST #n" below the key that does not exist yet.
std::string FreeEntryName(Run& run, RegKey uninstallKey) {
    for (int n = 1;; ++n) {
        std::string name = std::string(kRemovalName) + " #" + std::to_string(n);
        OwnedRegKey existing(run);
        // A key that cannot be opened counts as free. With #1 and #2 there, the third turn returns
        // "RWUNINST #3".
        if (!OpenRegKey(run, uninstallKey, name, existing.Out())) return name;
    }
}

// The product's title, or with its directory when Windows lists that title already, and then
// numbered from 3.
std::string FreeDisplayName(Run& run, RegKey uninstallKey) {
    Globals& g = run.g;
    std::string name = g.ProductTitle;
    if (IsDisplayNameFree(run, uninstallKey, name)) return name;
    const std::string withDirectory = g.ProductTitle + " (" + g.DestinationDir + ")";
    if (IsDisplayNameFree(run, uninstallKey, withDirectory)) return withDirectory;
    // The plain title and the title with the directory count as the first and second form, hence
    // the start at 3.
    for (int n = 3;; ++n) {
        name = withDirectory + " #" + std::to_string(n);
        if (IsDisplayNameFree(run, uninstallKey, name)) return name;
    }
}

// The log's copy in the application directory, recorded in the log as a file of the run before
// it is made: an empty file first, so that the uninstall entry can name its long path.
void ReserveLogCopy(Run& run, const std::string& newLog) {
    NewLogAction(run, "PrivateFile", Quoted(newLog));
    AddLogUndoNote(run, {UndoNote::Kind::NewFile, newLog, "", std::nullopt});
    bool made = IgnoreErrors([&] { run.os.files.Close(run.os.files.OpenForOutput(newLog)); });
    made ? CommitLogAction(run) : AbortLogAction(run);
    if (!made) throw RunError(kErrFileNotFound);
}

// The log as it stands into its copy, less the records of the copy itself (lines `from` to
// `to`, from 0), and closed by the note that the installation is complete: the removal reads
// the copy, deletes it once the rest is undone, and knows by the note that nothing is missing.
void CopyLogTo(Run& run, const std::string& newLog, size_t from, size_t to) {
    FileSystem& files = run.os.files;
    std::vector<std::string> lines = files.ReadLines(run.g.RemovalLogFile);
    std::string kept;
    for (size_t i = 0; i < lines.size(); ++i)
        if (i < from || i >= to) kept += lines[i] + "\r\n";
    kept += std::string("NOTE\t") + kRunCompleteNote + "\r\n";
    int16_t copy = files.OpenForOutput(newLog);
    try {
        files.Write(copy, kept);
    } catch (const RunError&) {
        IgnoreErrors([&] { files.Close(copy); });
        throw;
    }
    files.Close(copy);
}

size_t LinesOf(Run& run, const std::string& file) {
    size_t count = 0;
    IgnoreErrors([&] { count = run.os.files.ReadLines(file).size(); });
    return count;
}

// The "Remove" icon of the old shell, in the application's group.
bool AddRemoveIcon(Run& run, const std::string& program, const std::string& command) {
    Globals& g = run.g;
    if (!run.group.GroupCreated) {
        SetupMessage(run, LoadResText(run, kTextNoGroupForIcon, {"|1", program}), kIconExclamation, g.AppTitle);
        QuitSetup(run, Form::frmRigwell, kExitFailure);
        return false;
    }
    CreatePMItem(run, command, LoadResText(run, kTextRemoveTitle, {"|1", g.ProductTitle}));
    return true;
}

// The uninstall entry "RWUNINST #n" with its values, below the uninstall key; the keys are
// left to their owners as far as they were made. The entry's key and values are logged, so
// that a run that ends before its last step takes them back with the rest.
bool WriteUninstallEntry(Run& run, const std::string& command, const InstalledProduct& product,
                         OwnedRegKey& uninstall, OwnedRegKey& entry, std::string& entryName) {
    const std::string uninstallPath = std::string(kCurrentVersionKey) + "\\Uninstall";
    if (!CreateRegKey(run, kHkeyLocalMachine, uninstallPath, "", uninstall.Out())) return false;
    entryName = FreeEntryName(run, uninstall.get());
    const std::string displayName = FreeDisplayName(run, uninstall.get());
    if (!CreateRegKey(run, kHkeyLocalMachine, uninstallPath, entryName, entry.Out()) ||
        !SetRegValue(run, entry.get(), "DisplayName", displayName) ||
        !SetRegValue(run, entry.get(), "UninstallString", command))
        return false;
    const RegKey key = entry.get();
    auto text = [&](const char* name, const std::string& value) {
        return value.empty() || SetRegValue(run, key, name, value);
    };
    auto number = [&](const char* name, int64_t value) {
        return SetRegValue(run, key, name, static_cast<int32_t>(std::min<int64_t>(value, INT32_MAX)));
    };
    // The command ends in a blank already.
    return text("QuietUninstallString", command + "/quiet") &&
           text("Publisher", ReadSetupKey(run, run.g.SetupListFile, "Setup", "Publisher")) &&
           text("DisplayVersion", product.version) && text("DisplayIcon", product.program) &&
           text("InstallLocation", run.g.DestinationDir) && number("EstimatedSize", (product.bytes + 1023) / 1024) &&
           number("NoModify", 1) && number("NoRepair", 1);
}

}  // namespace

void RegisterRemovalUtility(Run& run, const InstalledProduct& product) {
    Globals& g = run.g;
    auto copyFailed = [&] {
        IgnoreErrors([&] {
            SetupMessage(run, LoadResText(run, kTextCopyToAppDirError, {"|1", g.RemovalLogFile}), kIconExclamation,
                         g.AppTitle);
        });
        QuitSetup(run, Form::frmRigwell, kExitFailure);
    };
    // Every step is recorded in the first log before it is made, and the run is complete only
    // once that log records so: a run that ends before takes the entry and the copy back.
    const std::string newLog = FreeLogName(run, g.DestinationDir);
    const size_t before = LinesOf(run, g.RemovalLogFile);
    if (newLog.empty() || !IgnoreErrors([&] { ReserveLogCopy(run, newLog); })) return copyFailed();
    const size_t after = LinesOf(run, g.RemovalLogFile);
    if (!RegisterUninstallEntry(run, g.RemovalProgram, newLog, product)) {
        int16_t text = HasNewShell(run) ? kTextRemovalRegistrationError : kTextRemovalIconError;
        SetupMessage(run, LoadResText(run, text), kIconExclamation, g.AppTitle);
        QuitSetup(run, Form::frmRigwell, kExitFailure);
        return;
    }
    if (!IgnoreErrors([&] { CopyLogTo(run, newLog, before, after); })) return copyFailed();
    LogNoteLine(run, kRunCompleteNote);
    const std::string firstLog = g.RemovalLogFile;
    if (!IgnoreErrors([&] { OpenInstallLog(run, newLog); })) return copyFailed();
    IgnoreErrors([&] { run.os.files.Delete(firstLog); });
    g.RemovalLogFile = newLog;
}

bool RegisterUninstallEntry(Run& run, const std::string& program, const std::string& logFile,
                            const InstalledProduct& product) {
    std::string command;
    bool newShell = false;
    if (!IgnoreErrors([&] {
            command = BuildRemovalCommand(run, program, logFile, 0);
            newShell = HasNewShell(run);
        }))
        return false;
    if (!newShell) {
        bool added = false;
        return IgnoreErrors([&] { added = AddRemoveIcon(run, program, command); }) && added;
    }
    OwnedRegKey uninstall(run);
    OwnedRegKey entry(run);
    std::string entryName;
    bool written = false;
    IgnoreErrors([&] { written = WriteUninstallEntry(run, command, product, uninstall, entry, entryName); });
    // A half-made entry goes again, after its key is closed.
    const bool made = entry.get() != 0;
    entry.Close();
    if (made && !written) IgnoreErrors([&] { DeleteRegKey(run, uninstall.get(), entryName); });
    return written;
}

}  // namespace rigwell
