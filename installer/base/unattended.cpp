#include "base/unattended.h"

#include "base/messages.h"
#include "resources/text_table.h"

namespace rigwell {

namespace {

constexpr int16_t kWayOut = 0;
constexpr int16_t kGoesOn = 0;

}  // namespace

const std::vector<UnattendedRule>& UnattendedRules() {
    static const std::vector<UnattendedRule> rules = {
        // Before anything is changed.
        {{}, "An error occurred while initializing string resources used by Setup.", kAnswerOk, kExitRefused, false,
         "the installer's texts cannot be read"},
        {{kTextInvalidCommandLine, kTextLogFileMissing, kTextRemovalProgramMissing}, nullptr, kAnswerOk, kExitRefused,
         false, "the command line cannot be used"},
        {{kTextSetupListMissing}, nullptr, kAnswerOk, kExitRefused, false, "SETUP.LST cannot be read"},
        // The default destination cannot be used: /dir= gives one (see AnswerUnattended), else the run ends.
        {{kTextNoDefaultDir}, nullptr, kAnswerCancel, kExitRefused, false, "there is no usable destination"},
        // A new destination is made; one that cannot be, or lies in the source, ends the run.
        {{kTextTheDestinationDir}, nullptr, kAnswerYes, kGoesOn, false, "the destination is made"},
        {{kTextTheSpecifiedDir}, nullptr, kAnswerOk, kExitRefused, false, "the destination cannot be used"},
        {{kTextCannotReadDrive, kTextCannotReadNetworkPath}, nullptr, kAnswerCancel, kGoesOn, false,
         "a drive that is not ready is not waited for"},
        // The disk-space pass.
        {{kTextDiskSpaceError}, nullptr, kAnswerOk, kExitFailure, false, "the disk space cannot be added up"},
        {{kTextAllocUnitError, kTextFreeSpaceError}, nullptr, kAnswerOk, kGoesOn, false,
         "a drive's space that cannot be read is taken note of"},
        // The copy pass.
        {{kTextCannotOpenFile, kTextCannotReadFile, kTextInsertDisk, kTextCheckConnection}, nullptr, kWayOut,
         kExitSourceMissing, false, "a missing source file or disk fails the run"},
        {{kTextReplaceWarning}, nullptr, kAnswerNo, kGoesOn, false, "files already there are replaced"},
        {{kTextOverExistingWarning}, nullptr, kAnswerYes, kGoesOn, false, "files already there are replaced"},
        {{kTextIgnoreCopyError}, nullptr, kAnswerNo, kGoesOn, false, "a copy error is never ignored"},
        {{kTextNotInstalled}, nullptr, kAnswerOk, kExitCopyFailed, true, "a file that cannot be installed fails the run"},
        {{kTextCannotCreateDir, kTextCannotCreateFile, kTextCannotWriteFile, kTextDestWriteProtected, kTextDestInUse,
          kTextOutOfSpaceOn, kTextAccessViolation, kTextSharingViolation, kTextOutOfMemory, kTextCopyToAppDirError,
          kTextRunAgainNewLocation},
         nullptr, kWayOut, kExitCopyFailed, false, "a file that cannot be installed fails the run"},
        // Registrations, the registry, groups and icons.
        {{kTextRegisterError, kTextCannotRunProgram, kTextNoProtocolAvailable, kTextInstallProtocolHint,
          kTextGroupError, kTextIconError, kTextRemovalRegistrationError, kTextRemovalIconError},
         nullptr, kWayOut, kExitRegistrationFailed, false, "a registration that fails fails the run"},
        {{kTextRegisterNotFound, kTextRegistryError}, nullptr, kAnswerOk, kExitRegistrationFailed, true,
         "a registration that fails fails the run"},
        {{kTextNoRemoteInfo, kTextProtocolReadError}, nullptr, kAnswerOk, kExitRemoteDetailsMissing, false,
         "a remote component without its details fails the run"},
        {{kTextRemoteNeedsProtocol, kTextProtocolUnavailable, kTextProtocolInvalid, kTextProtocolCheckError}, nullptr,
         kAnswerOk, kGoesOn, false, "a protocol that is missing here is taken note of"},
        // Faults of the run itself.
        {{kTextActionLeftOpen, kTextNoGroupForIcon, kTextUnexpectedError}, nullptr, kWayOut, kExitFailure, false,
         "an unexpected failure fails the run"},
        // The end of the run.
        {{kTextConfirmExit}, nullptr, kAnswerYes, kExitUserLeft, false, "the run ends"},
        {{kTextNotYetComplete}, nullptr, kAnswerYes, kExitFailure, false, "the run ends"},
        {{kTextInterrupted, kTextNotCompleted, kTextCompleted, kTextRemovalStarting, kTextRemovalStartError}, nullptr,
         kAnswerOk, kGoesOn, false, "the end is told by the exit code"},
    };
    return rules;
}

namespace {

// The longest part of a text without a placeholder ("|" and a digit).
std::string KeyOf(const std::string& text) {
    std::string best;
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        bool cut = i == text.size() || (text[i] == '|' && i + 1 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '9');
        if (!cut) continue;
        if (i - start > best.size()) best = text.substr(start, i - start);
        start = i + 2;
        ++i;
    }
    return best;
}

bool Holds(Run& run, const UnattendedRule& rule, const std::string& text) {
    if (rule.literal) return text.find(rule.literal) != std::string::npos;
    for (int16_t number : rule.texts) {
        std::optional<std::string> known = run.os.texts.Text(number);
        if (!known) continue;
        std::string key = KeyOf(*known);
        if (!key.empty() && text.find(key) != std::string::npos) return true;
    }
    return false;
}

int16_t WayOut(int16_t style) {
    switch (style & 7) {
    case kStyleAbortRetryIgnore: return kAnswerAbort;
    case kStyleOkCancel:
    case kStyleRetryCancel:
    case 3: return kAnswerCancel;
    case kStyleYesNo: return kAnswerNo;
    default: return kAnswerOk;
    }
}

}  // namespace

void EndUnattended(Run& run, Form form, int16_t code, const std::string& reason) {
    Attendance& a = run.attendance;
    a.Write("unattended: " + reason);
    if (!a.unattendedCode) a.unattendedCode = code;
    a.ending = true;
    QuitSetup(run, form, kExitFailure);
}

UnattendedDialogue::Decision AnswerUnattended(Run& run, const std::string& text, int16_t style) {
    Attendance& a = run.attendance;
    const UnattendedRule* rule = nullptr;
    for (const UnattendedRule& r : UnattendedRules())
        if (Holds(run, r, text)) {
            rule = &r;
            break;
        }
    UnattendedRule unknown{{}, nullptr, kWayOut, kExitFailure, (style & 7) == kStyleOk,
                           "a message the unattended answers do not know fails the run"};
    UnattendedRule given{{}, nullptr, kAnswerOk, kGoesOn, false, "the destination is given by /dir="};
    if (!rule) rule = &unknown;
    if (rule->texts == std::vector<int16_t>{kTextNoDefaultDir} && !a.dir.empty()) rule = &given;

    UnattendedDialogue::Decision decision{rule->answer == kWayOut ? WayOut(style) : rule->answer, rule->reason};
    if (rule->code != kGoesOn && !a.unattendedCode) a.unattendedCode = rule->code;
    if (rule->endsHere && !a.ending) {
        a.ending = true;
        decision.then = [&run] { QuitSetup(run, Form::frmRigwell, kExitFailure); };
    }
    return decision;
}

int16_t ProcessExitCode(const Attendance& attendance, int16_t code, bool filesLeftOut, bool undoIncomplete) {
    // An interactive run keeps the code its final message stands for; that message names the
    // files left out.
    if (!attendance.Unattended()) return code;
    if (code == kExitSuccess) return filesLeftOut ? kExitFilesLeftOut : kExitSuccess;
    if (undoIncomplete) return kExitNotUndone;
    if (attendance.unattendedCode) return *attendance.unattendedCode;
    return code == kExitAbort ? kExitFailure : code;
}

}  // namespace rigwell
