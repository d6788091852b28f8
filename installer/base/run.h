// One installation run: what the installer reaches outside itself, and its own globals.
#pragma once

#include "base/attendance.h"
#include "base/profile.h"
#include "base/dialogue.h"
#include "base/files.h"
#include "base/processes.h"
#include "base/screen.h"
#include "base/system_info.h"
#include "resources/text_table.h"
#include "base/setup_toolkit.h"
#include "base/system_registry.h"
#include "base/dde_link.h"
#include "base/rpc_runtime.h"
#include "base/versions.h"
#include "base/run_error.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace rigwell {

// The temporary file in which a split file is assembled, and the writability probe.
inline constexpr char kTempFileName[] = "RWSPLIT.TMP";

struct Services {
    Dialogue& dialogue;
    Screen& screen;
    FileSystem& files;
    Processes& processes;
    SystemInfo& system;
    ProfileReader& profile;
    SetupToolkit& toolkit;
    TextTable& texts;
    SystemRegistry& registry;
    DdeLink& dde;
    RpcRuntime& rpc;
    VersionLibrary& versions;
};

// The answers a run asks for once, and the source disk the copy pass asked for last.
struct InstallState {
    // The user chose to install although a drive is short; the dialog is not shown again.
    bool SpaceWarningAccepted = false;
    // The user has been told once what ignoring a copy error means.
    bool IgnoreWarned = false;
    // The user has been asked once whether to replace files already there.
    bool ReplaceWarned = false;
    // The system's drive type of SourceDir (4 also for a network path), found at the first
    // disk prompt; 0 until then.
    int16_t SourceDriveType = 0;
    // The number of the source disk last asked for; 1 before copying.
    int16_t CurrentDisk = 0;
};

// A file to register after copying, in the order the copy pass met it.
struct RegEntry {
    std::string FilePath;
    // "$(DLLSELFREGISTER)", "$(EXESELFREGISTER)" or "$(REMOTE)" in any letter case, or the
    // full path of a registration-data file.
    std::string Registration;
    // Of a "$(REMOTE)" entry only: its "Remote" key's fields.
    std::string NetworkAddress;
    std::string ProtocolSequence;
    int16_t AuthLevel = 0;
    bool operator==(const RegEntry&) const = default;
};

// Where the application's main program and the remote-automation tools went; empty until then.
struct InstalledPaths {
    std::string AppDir;
    std::string AutomationManagerPath;
    std::string ConnectionManagerPath;
    bool operator==(const InstalledPaths&) const = default;
};

// One drive that receives files (or holds the temporary directory). -1 where reading failed.
struct DriveSpace {
    int64_t FreeBytes = 0;
    int64_t RequiredBytes = 0;
    int32_t AllocationUnit = 0;
    bool operator==(const DriveSpace&) const = default;
};

// One "Protocol" key of SETUP.LST's section "Setup".
struct ProtocolEntry {
    std::string ProtocolSequence;
    std::string FriendlyName;
    bool operator==(const ProtocolEntry&) const = default;
};

// The titles and directories that the start-up settles; the later phases read them. Every
// directory kept here ends in one backslash.
struct Globals {
    std::string LF;   // one line feed
    std::string LF2;  // two line feeds
    std::string MessageTitle;
    std::string WindowsDir;
    std::string SystemDir;
    std::string SourceDir;
    std::string DestinationDir;
    // The first stage's log until the removal utility is registered on its copy in
    // DestinationDir, that copy afterwards.
    std::string RemovalLogFile;
    std::string RemovalProgram;
    std::string SetupListFile;
    std::string ProductTitle;
    std::string AppTitle;
    std::string AppExeName;
    bool ForceDefaultDir = false;
};

// What a run that ends now must not leave behind; each is "" when there is none.
struct Leftovers {
    // The temporary copy that the system's install call left in a destination directory.
    std::string TempCopy;
    // The split file being assembled (TempDir + RWSPLIT.TMP).
    std::string SplitFile;
};

// The install call's temporary copies (base/undo_notes.h) the copy pass knows to be in each
// directory it has installed into, by upper-cased directory; valid while the run has put no
// question to the user since they were listed (another program may work there meanwhile).
struct KnownTempCopies {
    std::map<std::string, std::vector<std::string>> byDir;
    uint32_t questionsWhenListed = 0;
};

// The program group or shell folder made last, into which every icon goes, and whether the
// application's group exists.
struct ProgramGroupState {
    std::string CurrentGroupName;
    bool GroupCreated = false;
};

// The copies a run keeps of what it changes (base/backups.h).
struct RunBackups {
    std::string folder;              // ending in "\", "" until the first copy
    std::vector<std::string> made;  // in the order they were made
};

struct Run {
    explicit Run(const Services& services) : os(services) {}
    Services os;
    Globals g;
    InstallState state;
    Leftovers leftovers;
    KnownTempCopies tempCopies;
    // The messages shown so far, each of which waits for the user.
    uint32_t questions = 0;
    ProgramGroupState group;
    // The path of every key handle opened or created; a handle handed out again takes the new path.
    std::map<RegKey, std::string> keyPaths;
    RunBackups backups;
    // Outstanding hourglass requests of SetBusyPointer; never below 0.
    int16_t busyCount = 0;
    // True while a failed logging call is being reported.
    bool reportingLogFailure = false;
    // True once a logging failure during such a report is ending the run.
    bool endingOnLogFailure = false;
    // The unexpected answer of the RPC run time has been reported; it is reported once a run.
    bool protocolErrorShown = false;
    // The failure that ends the run where no message says it (the install call that could not
    // be made): kept with where it happened, for what reports the end.
    std::optional<RunError> endingError;
    // The switches the run was started with, and the diagnostic log.
    Attendance attendance;
    // The files the copy pass did not install (given up after a failure, or ignored), which
    // the final message of a completed run names.
    std::vector<std::string> notInstalled;
};

}  // namespace rigwell
