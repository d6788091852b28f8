#include "system/registration.h"

#include "base/install_log.h"
#include "base/messages.h"
#include "base/paths.h"
#include "base/run_error.h"
#include "base/text.h"
#include "system/registry.h"
#include "system/remote_server.h"

namespace rigwell {

namespace {

constexpr char kDllSelfRegister[] = "$(DLLSELFREGISTER)";
constexpr char kExeSelfRegister[] = "$(EXESELFREGISTER)";
constexpr char kRemote[] = "$(REMOTE)";
constexpr int32_t kShowMinimizedNoActivate = 7;

// The error text logged for a result of the library's self-registration; 0 when it registered.
int16_t RegisterErrorText(int16_t result) {
    switch (result) {
    case 0: return 0;
    case 2: return kTextRegisterOleInit;
    case 3: return kTextRegisterLoadLibrary;
    case 4: return kTextRegisterNoEntry;
    case 5: return kTextRegisterFailed;
    default: return kTextRegisterUnexpected;
    }
}

// One action stays open over all attempts: result 0 commits it, Retry calls the library again
// inside it, and Ignore aborts it.
void RegisterDll(Run& run, const std::string& file) {
    const Values path = {"|1", file};
    IgnoreErrors([&] { NewLogAction(run, "DllSelfRegister", Quoted(file)); });
    for (;;) {
        // Set anew for each attempt: when the call raises an error the assignment below is
        // skipped, and the failure is still logged, as an unexpected one.
        int16_t text = kTextRegisterUnexpected;
        IgnoreErrors([&] { text = RegisterErrorText(run.os.toolkit.DLLSelfRegister(file)); });
        if (text == 0) {
            IgnoreErrors([&] { CommitLogAction(run); });
            return;
        }
        // The precise cause goes to the log only; the question that follows uses a general text.
        IgnoreErrors([&] { LogErrorLine(run, LoadResText(run, text, path)); });
        int16_t answer = 0;
        do {
            IgnoreErrors([&] {
                answer = SetupMessage(run, LoadResText(run, kTextRegisterError, path),
                                      kIconExclamation + kStyleAbortRetryIgnore, run.g.AppTitle);
            });
            // QuitSetup returns when the user declines to leave: the question comes again.
            if (answer == kAnswerAbort) QuitSetup(run, Form::frmRigwell, kExitAbort);
        } while (answer == kAnswerAbort);
        if (answer != kAnswerRetry) {
            IgnoreErrors([&] { AbortLogAction(run); });
            return;
        }
    }
}

// A step inside its logged action: committed when it raised no error, aborted when it did.
template <class Step>
void LoggedStep(Run& run, const std::string& key, const std::string& file, Step&& step) {
    IgnoreErrors([&] { NewLogAction(run, key, Quoted(file)); });
    // Only the step decides between commit and abort. The log calls have their own IgnoreErrors,
    // so a log that fails neither stops the step nor changes its outcome.
    bool done = IgnoreErrors(step);
    IgnoreErrors([&] { done ? CommitLogAction(run) : AbortLogAction(run); });
}

}  // namespace

void RegisterInstalledFiles(Run& run, std::vector<RegEntry>& list) {
    for (const RegEntry& entry : list) {
        const std::string& file = entry.FilePath;
        const std::string& registration = entry.Registration;
        if (EqualNoCase(registration, kDllSelfRegister)) {
            RegisterDll(run, file);
        } else if (EqualNoCase(registration, kExeSelfRegister)) {
            if (EqualNoCase(FileExtensionOf(file), "EXE"))
                LoggedStep(run, "ExeSelfRegister", file, [&] { RegisterExeServer(run, file); });
        } else if (EqualNoCase(registration, kRemote)) {
            LoggedStep(run, "RemoteRegister", file, [&] { RegisterRemoteServer(run, file, entry); });
        } else {
            IgnoreErrors([&] { RegisterRegFile(run, registration); });
        }
    }
    list.clear();
}

void RegisterExeServer(Run& run, const std::string& file) {
    run.os.toolkit.SyncShell(QuoteIfNeeded(file) + " /REGSERVER", kShowMinimizedNoActivate);
    run.os.screen.Repaint(Form::frmRigwell);
}

void RegisterRegFile(Run& run, std::string file) {
    if (!FileExists(run, file)) {
        IgnoreErrors([&] {
            SetupMessage(run, LoadResText(run, kTextRegisterNotFound, {"|1", file}), kIconExclamation,
                         run.g.AppTitle);
        });
        QuitSetup(run, Form::frmRigwell, kExitFailure);
        // QuitSetup can return, and REGEDIT must not be started for the missing file even then.
        return;
    }
    // If no short path can be had, the long one stays in place and the quoting below takes care of
    // its blanks.
    IgnoreErrors([&] { file = ShortPathOf(run, file); });
    // A path that keeps a blank in its short form would otherwise reach REGEDIT as two arguments.
    if (file.find(' ') != std::string::npos) file = Quoted(file);
    IgnoreErrors([&] { run.os.toolkit.SyncShell("REGEDIT /S " + file, kShowMinimizedNoActivate); });
    IgnoreErrors([&] { run.os.screen.Repaint(Form::frmRigwell); });
}

void RegisterAppPath(Run& run, const std::string& program, std::string directory, const std::string& searchPath) {
    if (!HasNewShell(run)) return;
    WithBackslash(directory);
    OwnedRegKey key(run);
    if (CreateRegKey(run, kHkeyLocalMachine, kCurrentVersionKey, std::string("App Paths\\") + program, key.Out())) {
        // The empty name addresses the key's default value, where Windows looks for the program's
        // full path.
        bool ok = SetRegValue(run, key.get(), "", directory + program);
        // SetRegValue stands to the left of "&& ok" so that Path is written even after the default
        // value failed.
        if (!searchPath.empty()) ok = SetRegValue(run, key.get(), "Path", searchPath) && ok;
        key.Close();
        if (ok) return;
    }
    SetupMessage(run, LoadResText(run, kTextRegistryError), kIconExclamation, run.g.AppTitle);
}

}  // namespace rigwell
