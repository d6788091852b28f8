#include "base/messages.h"

#include "base/backups.h"
#include "base/run_error.h"
#include "base/text.h"
#include "base/install_log.h"
#include "base/unattended.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace rigwell {

std::string FillPlaceholders(std::string text, const Values& values) {
    // The pairs as they apply: an unpaired last placeholder takes the value before it.
    std::vector<std::pair<std::string_view, std::string_view>> pairs;
    std::string_view value;
    for (size_t i = 0; i < values.size(); i += 2) {
        if (i + 1 < values.size()) value = values[i + 1];
        if (!values[i].empty()) pairs.emplace_back(values[i], value);
    }
    if (pairs.empty()) return text;
    // One pass from left to right over the table's text: what a value puts in is never searched,
    // so a value cannot form a placeholder again with the text beside it. Where two placeholders
    // start at one place, the earlier pair wins.
    std::string filled;
    std::string_view rest = text;
    for (size_t at = 0; at < rest.size();) {
        auto here = std::find_if(pairs.begin(), pairs.end(), [&](const auto& pair) {
            return pair.first.size() <= rest.size() - at && EqualNoCase(rest.substr(at, pair.first.size()), pair.first);
        });
        if (here == pairs.end()) {
            filled += rest[at++];
        } else {
            filled += here->second;
            at += here->first.size();
        }
    }
    return filled;
}

std::string LoadResText(Run& run, int16_t number, const Values& values) {
    std::optional<std::string> text = run.os.texts.Text(number);
    if (!text) throw RunError(kErrTextNotFound);
    return FillPlaceholders(*text, values);
}

void InitResourceTexts(Run& run) {
    try {
        run.g.MessageTitle = LoadResText(run, kTextMessageTitle);
    } catch (const RunError&) {
        // Without the table the answer cannot be logged either; the box itself still shows.
        IgnoreErrors([&] {
            SetupMessage(run, "An error occurred while initializing string resources used by Setup.", kIconStop, "");
        });
        QuitSetup(run, Form::frmRigwell, kExitFailure);
    }
}

int16_t PlainMessage(Run& run, const std::string& text, int16_t style, const std::string& title) {
    Screen& screen = run.os.screen;
    int16_t pointer = screen.MousePointer();
    screen.SetMousePointer(kPointerDefault);
    ++run.questions;
    int16_t answer = run.os.dialogue.Message(text, style, title);
    screen.SetMousePointer(pointer);
    return answer;
}

int16_t SetupMessage(Run& run, const std::string& text, int16_t style, const std::string& title, int16_t logType) {
    int16_t answer = PlainMessage(run, text, style, title);
    LogMessageAnswer(run, text, answer, logType);
    return answer;
}

void LogMessageAnswer(Run& run, const std::string& text, int16_t answer, int16_t logType) {
    // The answers' names follow each other in the table, in the order of the answers.
    int16_t name = kTextAnswerUnknown;
    if (answer >= kAnswerOk && answer <= kAnswerNo) name = static_cast<int16_t>(kTextAnswerOk + answer - kAnswerOk);
    std::string line =
        text + run.g.LF + "(" + LoadResText(run, kTextUserResponded, {"|1", LoadResText(run, name)}) + ")";
    if (logType == kLogWarning)
        LogWarningLine(run, line);
    else
        LogErrorLine(run, line);
}

int16_t SetupWarningMessage(Run& run, const std::string& text, int16_t style, const std::string& title) {
    return SetupMessage(run, text, style, title, kLogWarning);
}

void ShowStatusMessage(Run& run, const std::string& text) { run.os.screen.ShowStatus(text); }

void HideStatusMessage(Run& run) { run.os.screen.Unload(Form::frmMessage); }

StatusLayout ArrangeStatus(double pictureHeight, double labelHeight) {
    double scale = pictureHeight * 2;
    if (labelHeight > scale) scale = labelHeight + pictureHeight / 2;
    return {scale, scale / 2 - pictureHeight / 2, scale / 2 - labelHeight / 2};
}

std::string CompletedMessage(Run& run) {
    // The most files named one by one.
    constexpr size_t kNamed = 10;
    Globals& g = run.g;
    std::string message = LoadResText(run, kTextCompleted, {"|1", g.ProductTitle});
    const std::vector<std::string>& missing = run.notInstalled;
    if (missing.empty()) return message;
    message += g.LF2 + "These files were not installed:";
    for (size_t i = 0; i < missing.size() && i < kNamed; ++i) message += g.LF + missing[i];
    if (missing.size() > kNamed) message += g.LF + "and " + std::to_string(missing.size() - kNamed) + " more";
    return message;
}

namespace {

constexpr int16_t kConfirmStyle = kIconQuestion + kStyleYesNo + kDefaultButton2;
// An action that will not abort must not hold the end of the run for ever.
constexpr int kAbortAttempts = 16;

bool DeclinesLeaving(Run& run, int16_t code) {
    Globals& g = run.g;
    if (code != kExitUserLeft && code != kExitAbort) return false;
    std::string message;
    int16_t answer = 0;
    bool asked = IgnoreErrors([&] {
        if (code == kExitUserLeft) {
            message = LoadResText(run, kTextConfirmExit);
            answer = PlainMessage(run, message, kConfirmStyle, g.AppTitle);
        } else {
            message = LoadResText(run, kTextNotYetComplete) + g.LF2 + LoadResText(run, kTextQuitNowNotInstalled) +
                      g.LF2 + LoadResText(run, kTextQuitQuestion);
            answer = PlainMessage(run, message, kConfirmStyle, g.MessageTitle);
        }
    });
    // The answer is taken before it is logged: a log that fails cannot turn a No into a Yes.
    if (asked) IgnoreErrors([&] { LogMessageAnswer(run, message, answer, kLogWarning); });
    return answer == kAnswerNo;
}

void ShowFinalMessage(Run& run, int16_t code) {
    Globals& g = run.g;
    Values title = {"|1", g.ProductTitle};
    IgnoreErrors([&] {
        if (code == kExitFailure) {
            SetupMessage(run, LoadResText(run, kTextNotCompleted, title), kIconStop, g.AppTitle);
        } else if (code == kExitSuccess) {
            // Completed, but not whole: the box warns.
            int16_t style = run.notInstalled.empty() ? kStyleOk : kStyleOk + kIconExclamation;
            PlainMessage(run, CompletedMessage(run), style, g.AppTitle);
        } else {
            std::string message =
                LoadResText(run, kTextInterrupted, title) + g.LF2 + LoadResText(run, kTextRunAgainLater, title);
            SetupWarningMessage(run, message, kIconStop, g.AppTitle);
        }
    });
}

int16_t RemovalMode(int16_t code) {
    switch (code) {
    case kExitUserLeft: return 3;
    case kExitAbort: return 2;
    default: return 1;
    }
}

// Starts the removal utility on the log. An unattended run starts it quiet and waits for it,
// so that it ends only once it is undone (the removal need not wait for it, then); true when
// that undo did not complete. The diagnostic log goes on with the removal's records.
bool StartRemovalUtility(Run& run, int16_t code) {
    Globals& g = run.g;
    const Attendance& attendance = run.attendance;
    IgnoreErrors([&] { PlainMessage(run, LoadResText(run, kTextRemovalStarting), kIconInformation, g.AppTitle); });
    try {
        std::string command =
            BuildRemovalCommand(run, g.RemovalProgram, g.RemovalLogFile, RemovalMode(code), !attendance.Unattended());
        if (!attendance.logFile.empty()) command += " /log=" + Quoted(attendance.logFile);
        if (!attendance.Unattended()) {
            run.os.processes.Start(command);
            return false;
        }
        IgnoreErrors([&] { run.os.screen.Unload(Form::frmRigwell); });
        uint32_t undone = run.os.processes.StartAndWait(command + " /quiet");
        attendance.Write("removal utility ended with " + std::to_string(undone));
        return undone != kRemovalDone && undone != kRemovalSharedKept;
    } catch (const RunError& e) {
        IgnoreErrors([&] {
            SetupMessage(run, e.what() + g.LF2 + LoadResText(run, kTextRemovalStartError), kIconExclamation,
                         g.AppTitle);
        });
        return true;
    }
}

}  // namespace

void QuitSetup(Run& run, Form form, int16_t code) {
    Globals& g = run.g;
    if (DeclinesLeaving(run, code)) return;

    IgnoreErrors([&] {
        for (int attempt = 0; attempt < kAbortAttempts && InLogAction(run); ++attempt) AbortLogAction(run);
    });
    // The split file being assembled and a piece being read among them.
    IgnoreErrors([&] { run.os.files.CloseAll(); });
    const Leftovers& left = run.leftovers;
    if (!left.TempCopy.empty()) IgnoreErrors([&] { run.os.files.Delete(left.TempCopy); });
    if (!left.SplitFile.empty()) IgnoreErrors([&] { run.os.files.Delete(left.SplitFile); });
    if (form != Form::frmRigwell) IgnoreErrors([&] { run.os.screen.Unload(form); });
    // Whichever step showed the status window, it does not stay behind the final message.
    IgnoreErrors([&] { HideStatusMessage(run); });

    const Attendance& attendance = run.attendance;
    if (run.endingError) attendance.Write("failure " + OneLine(run.endingError->Described()));
    ShowFinalMessage(run, code);
    IgnoreErrors([&] { CloseInstallLog(run); });
    // A run that ended in success needs its backups no more; any other one is undone with them.
    if (code == kExitSuccess) DropBackups(run);
    bool undoIncomplete = false;
    if (code != kExitSuccess && !g.RemovalProgram.empty()) undoIncomplete = StartRemovalUtility(run, code);

    IgnoreErrors([&] { run.os.screen.Unload(Form::frmRigwell); });
    const int16_t exitCode = ProcessExitCode(attendance, code, !run.notInstalled.empty(), undoIncomplete);
    attendance.Write("exit code " + std::to_string(exitCode) + " (" + std::string(MeaningOf(kSetupExitCodes, exitCode)) +
                     ")");
    run.os.processes.Exit(exitCode);
}

}  // namespace rigwell
