// The installation log: wrappers of the library's logging routines, the handling of a failed
// logging call, and the command line that starts the removal utility on the log.
#pragma once

#include "base/run.h"
#include "base/undo_notes.h"

#include <cstdint>
#include <string>

namespace rigwell {

void OpenInstallLog(Run& run, const std::string& logFile);
void CloseInstallLog(Run& run);
void NewLogAction(Run& run, const std::string& key, const std::string& data);
void CommitLogAction(Run& run);
void AbortLogAction(Run& run);
void LogErrorLine(Run& run, const std::string& message);
void LogWarningLine(Run& run, const std::string& message);
void LogNoteLine(Run& run, const std::string& message);
void AddLogActionNote(Run& run, const std::string& note);
// What undoing the open action needs, written before the change it is about.
void AddLogUndoNote(Run& run, const UndoNote& note);
// What the system holds of the log in its cache goes to the disk: at the end of each phase of
// the run. A failure is no run-time error; a record is on the file before each change anyway.
void FlushInstallLog(Run& run);
// True while a logged action is open; reports nothing.
bool InLogAction(Run& run);

// Mode 1: the user may go on (OK) or leave (Cancel); mode 2: the user is asked to leave.
inline constexpr int16_t kLogMayGoOn = 1;
inline constexpr int16_t kLogMustEnd = 2;
void CheckLogResult(Run& run, int32_t result, int16_t mode);

// The text in double quotes when it holds a blank or a comma.
std::string QuoteIfNeeded(const std::string& text);
// <program> -n "<long log path>" [-e <mode> -f] [ -w  <process id>]
std::string BuildRemovalCommand(Run& run, const std::string& program, const std::string& logFile, int16_t mode,
                                bool wait = false);

}  // namespace rigwell
