// The removal utility's run: its command line, the wait for Setup, the question, the undo of
// every committed action of the log with the shared-file questions, the retry of files in
// use, the removal of the uninstall entry and the log, and the final message.
#pragma once

#include "removal/removal_ports.h"

#include <cstdint>
#include <string>

namespace rigwell::removal {

inline constexpr uint32_t kSetupWaitMs = 120000;
inline constexpr uint32_t kUnregisterWaitMs = 60000;
inline constexpr char kUninstallKey[] = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
inline constexpr char kEntryPrefix[] = "RWUNINST #";

// The exit code (kRemovalDone and the others of base/exit_codes.h): what was undone, and what
// stayed.
int RunRemoval(const RemovalServices& os, const std::string& arguments);

}  // namespace rigwell::removal
