#include "base/install_log.h"

#include "base/messages.h"
#include "base/paths.h"
#include "base/run_error.h"
#include "base/text.h"
#include "base/undo_notes.h"

namespace rigwell {

void OpenInstallLog(Run& run, const std::string& logFile) {
    CheckLogResult(run, run.os.toolkit.EnableLogging(logFile), kLogMustEnd);
    // The removal relies on it: in this stretch an action without its notes changed nothing yet.
    LogNoteLine(run, kWriteAheadNote);
}

void CloseInstallLog(Run& run) { CheckLogResult(run, run.os.toolkit.DisableLogging(), kLogMustEnd); }

void NewLogAction(Run& run, const std::string& key, const std::string& data) {
    CheckLogResult(run, run.os.toolkit.NewAction(key, data), kLogMustEnd);
}

void CommitLogAction(Run& run) { CheckLogResult(run, run.os.toolkit.CommitAction(), kLogMustEnd); }

void AbortLogAction(Run& run) { CheckLogResult(run, run.os.toolkit.AbortAction(), kLogMustEnd); }

void LogErrorLine(Run& run, const std::string& message) {
    int32_t result =
        run.os.toolkit.LogError(LoadResText(run, kTextLogErrorHeading), LoadResText(run, kTextDuringAction), message);
    CheckLogResult(run, result, kLogMustEnd);
}

void LogWarningLine(Run& run, const std::string& message) {
    int32_t result = run.os.toolkit.LogWarning(LoadResText(run, kTextLogWarningHeading),
                                               LoadResText(run, kTextDuringAction), message);
    CheckLogResult(run, result, kLogMustEnd);
}

void LogNoteLine(Run& run, const std::string& message) {
    CheckLogResult(run, run.os.toolkit.LogNote(message), kLogMayGoOn);
}

void AddLogActionNote(Run& run, const std::string& note) {
    CheckLogResult(run, run.os.toolkit.AddActionNote(note), kLogMayGoOn);
}

void AddLogUndoNote(Run& run, const UndoNote& note) {
    // A change whose undoing is not recorded must not be made lightly: the run is asked to end.
    CheckLogResult(run, run.os.toolkit.AddActionNote(UndoNoteText(note)), kLogMustEnd);
}

void FlushInstallLog(Run& run) {
    IgnoreErrors([&] { run.os.files.FlushToDisk(run.g.RemovalLogFile); });
}

bool InLogAction(Run& run) { return run.os.toolkit.fWithinAction() != 0; }

void CheckLogResult(Run& run, int32_t result, int16_t mode) {
    if (result == 0 || run.endingOnLogFailure) return;
    Globals& g = run.g;
    if (run.reportingLogFailure) {
        // The report itself failed to log: end without reporting again, whatever else fails.
        run.endingOnLogFailure = true;
        IgnoreErrors([&] { CloseInstallLog(run); });
        IgnoreErrors([&] { SetupMessage(run, LoadResText(run, kTextUnexpectedError), kIconExclamation, g.AppTitle); });
        QuitSetup(run, Form::frmRigwell, kExitFailure);
        return;
    }
    std::string message = LoadResText(run, kTextUnexpectedError);
    run.reportingLogFailure = true;
    bool end = true;
    if (mode == kLogMayGoOn)
        end = PlainMessage(run, message, kIconExclamation + kStyleOkCancel, g.AppTitle) != kAnswerOk;
    else
        PlainMessage(run, message, kIconExclamation, g.AppTitle);
    if (end) QuitSetup(run, Form::frmCopy, kExitAbort);
    run.reportingLogFailure = false;
}

std::string QuoteIfNeeded(const std::string& text) {
    return text.find_first_of(" ,") == std::string::npos ? text : Quoted(text);
}

std::string BuildRemovalCommand(Run& run, const std::string& program, const std::string& logFile, int16_t mode,
                                bool wait) {
    std::string command = QuoteIfNeeded(program) + " -n " + Quoted(LongPathOf(run, logFile)) + " ";
    if (mode != 0) command += "-e " + std::to_string(mode) + " -f";
    // The number is written with the blank that stands before a number that is not negative.
    if (wait) command += " -w  " + std::to_string(run.os.processes.CurrentProcessId());
    return command;
}

}  // namespace rigwell
