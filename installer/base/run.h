// One installation run: what the installer reaches outside itself, and its own globals.
#pragma once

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

#include <cstdint>
#include <map>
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

// Once-per-run flags and the split-file bookkeeping of both passes over the file lines.
struct InstallState {
    // The destination name of the split file whose pieces are being read.
    std::string SplitDestName;
    // The last full line read in this pass was a split piece.
    bool SplitPending = false;
    // Length of the file that the last full line would replace, 0 when there is none.
    int64_t ExistingLength = 0;
    // The user chose to install although a drive is short; the dialog is not shown again.
    bool SpaceWarningAccepted = false;
    // The user has been told once what ignoring a copy error means.
    bool IgnoreWarned = false;
    // The user has been asked once whether to replace files already there.
    bool ReplaceWarned = false;
    // The system's drive type of SourceDir (4 also for a network path), found at the first
    // disk prompt; 0 until then.
    int16_t SourceDriveType = 0;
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
};

// Where the application's main program and the remote-automation tools went; empty until then.
struct InstalledPaths {
    std::string AppDir;
    std::string AutomationManagerPath;
    std::string ConnectionManagerPath;
};

// One drive that receives files (or holds the temporary directory). -1 where reading failed.
struct DriveSpace {
    int32_t FreeBytes = 0;
    int64_t RequiredBytes = 0;
    int32_t AllocationUnit = 0;
};

// One "Protocol" key of SETUP.LST's section "Setup".
struct ProtocolEntry {
    std::string ProtocolSequence;
    std::string FriendlyName;
};

// The installer's globals; every directory kept here ends in one backslash.
struct Globals {
    std::string LF;   // one line feed
    std::string LF2;  // two line feeds
    std::string MessageTitle;
    std::string WindowsDir;
    std::string SystemDir;
    std::string SourceDir;
    std::string DestinationDir;
    std::string RemovalLogFile;
    std::string RemovalProgram;
    std::string SetupListFile;
    std::string ProductTitle;
    std::string AppTitle;
    std::string AppExeName;
    bool ForceDefaultDir = false;
    bool GroupCreated = false;
    int16_t CurrentDisk = 0;
    std::string TempDir;
    // The full path of the temporary copy that the system's install call left, "" when none;
    // deleted at the end.
    std::string VerTempName;
    // The open split-file assembly file, 0 when none.
    int16_t SplitFileNumber = 0;
    // The button that closed the last modal dialog: 1 OK or "&Install Now", 2 the other way out.
    int16_t DialogResult = 0;
    // The backdrop's tag: frmPath's mode ("S" or "D") on the way in, the chosen directory out.
    std::string RigwellTag;
    InstallState State;

    // The drives that receive files, with one letter each in DriveLetters, in the same order.
    std::vector<DriveSpace> DriveTable;
    std::string DriveLetters;
    // Sums of rounded sizes; a package may exceed what 32 bits hold.
    int64_t TotalBytes = 0;
    int64_t LargestSplitSize = 0;
    // The rounded sizes of the files the copy pass has done.
    int64_t CopiedBytes = 0;

    // The files to register, in the order the copy pass met them.
    std::vector<RegEntry> RegistrationList;
    InstalledPaths Installed;

    // The path of every key handle opened or created; a handle handed out again takes the new path.
    std::map<RegKey, std::string> OpenKeyTable;

    // The program group or shell folder made last; every icon goes into it.
    std::string CurrentGroupName;
    // The protocols of SETUP.LST, in the order of their numbers (the first is "Protocol1").
    std::vector<ProtocolEntry> ProtocolTable;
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
    RunBackups backups;
    // Outstanding hourglass requests of SetBusyPointer; never below 0.
    int16_t busyCount = 0;
    // True while a failed logging call is being reported.
    bool reportingLogFailure = false;
    // True once a logging failure during such a report is ending the run.
    bool endingOnLogFailure = false;
    // The unexpected answer of the RPC run time has been reported; it is reported once a run.
    bool protocolErrorShown = false;
};

}  // namespace rigwell
