// One installation run: what the installer reaches outside itself, and its own globals.
#pragma once

#include "files/profile.h"
#include "flow/dialogue.h"
#include "flow/files.h"
#include "flow/processes.h"
#include "flow/screen.h"
#include "flow/system_info.h"
#include "resources/text_table.h"
#include "system/setup_toolkit.h"

#include <cstdint>
#include <string>

namespace rigwell {

struct Services {
    Dialogue& dialogue;
    Screen& screen;
    FileSystem& files;
    Processes& processes;
    SystemInfo& system;
    ProfileReader& profile;
    SetupToolkit& toolkit;
    TextTable& texts;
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
    // Left by the system's install call in the copy pass; deleted at the end.
    std::string VerTempName;
    // The open split-file assembly file, 0 when none.
    int16_t SplitFileNumber = 0;
};

struct Run {
    explicit Run(const Services& services) : os(services) {}
    Services os;
    Globals g;
    // Outstanding hourglass requests of SetBusyPointer; never below 0.
    int16_t busyCount = 0;
    // True while a failed logging call is being reported.
    bool reportingLogFailure = false;
    // True once a logging failure during such a report is ending the run.
    bool endingOnLogFailure = false;
};

}  // namespace rigwell
