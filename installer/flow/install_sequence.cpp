#include "flow/install_sequence.h"

#include "files/setup_list.h"
#include "files/shared_files.h"
#include "flow/messages.h"
#include "flow/paths.h"
#include "flow/run_error.h"
#include "flow/text.h"

namespace rigwell {

void ParseCommandLine(Run& run, std::string commandLine, std::string& sourceDir, std::string& logFile,
                      std::string& removalProgram) {
    Globals& g = run.g;
    auto refuse = [&](int16_t number, const Values& values) {
        SetupMessage(run, LoadResText(run, number, values), kIconExclamation, g.AppTitle);
        QuitSetup(run, Form::frmRigwell, kExitFailure);
    };
    sourceDir.clear();
    logFile.clear();
    bool failed = false;
    for (std::string* argument : {&sourceDir, &logFile, &removalProgram}) {
        *argument = NextCommandToken(commandLine, failed);
        if (failed) return refuse(452, {});
    }
    if (!FileExists(run, logFile)) return refuse(451, {"|1", logFile});
    if (!FileExists(run, removalProgram)) return refuse(453, {"|1", removalProgram});
    if (!TrimBlanks(commandLine).empty()) return refuse(452, {});
}

void ShowBackdrop(Run& run) { run.os.screen.ShowBackdrop(run.g.AppTitle); }

void ShowWelcomeDialog(Run& run) { run.os.screen.ShowWelcome(); }

namespace {

void SettleDirectories(Run& run) {
    Globals& g = run.g;
    g.WindowsDir = GetWindowsDir(run);
    g.SystemDir = GetSystemDir(run);
    // A shared, read-only system directory on a network gives way to the local Windows directory.
    if (FindNoCase(g.SystemDir, g.WindowsDir) == std::string::npos && !CanWriteDir(run, g.SystemDir))
        g.SystemDir = g.WindowsDir;
}

void ReadTitle(Run& run) {
    Globals& g = run.g;
    g.SetupListFile = g.WindowsDir + "SETUP.LST";
    g.ProductTitle = ReadSetupKey(run, g.SetupListFile, "Setup", "Title");
    if (g.ProductTitle.empty()) {
        SetupMessage(run, LoadResText(run, 506), kIconStop, g.MessageTitle);
        g.AppTitle = LoadResText(run, 505, {"|1", ""});
        QuitSetup(run, Form::frmRigwell, kExitFailure);
        return;
    }
    g.AppTitle = LoadResText(run, 505, {"|1", g.ProductTitle});
}

// Until the sequence has its own handler: the error's text, and the end of the run.
void EndOnUnexpectedError(Run& run, const RunError& error) {
    Globals& g = run.g;
    std::string message = error.what();
    IgnoreErrors([&] { message += g.LF2 + LoadResText(run, 507); });
    IgnoreErrors([&] { SetupMessage(run, message, kIconExclamation, g.AppTitle); });
    QuitSetup(run, Form::frmRigwell, kExitFailure);
}

}  // namespace

void InstallSequence(Run& run) {
    Globals& g = run.g;
    try {
        g.LF = std::string(1, '\n');
        g.LF2 = std::string(2, '\n');
        InitResourceTexts(run);
        SettleDirectories(run);
        ParseCommandLine(run, run.os.processes.CommandLine(), g.SourceDir, g.RemovalLogFile, g.RemovalProgram);
        WithBackslash(g.SourceDir);
        ReadTitle(run);
        ShowBackdrop(run);
        ShowWelcomeDialog(run);
        // The destination, copying, registration and icons follow here; until then a run
        // that gets past the welcome ends as a failure.
        QuitSetup(run, Form::frmRigwell, kExitFailure);
    } catch (const RunError& error) {
        EndOnUnexpectedError(run, error);
    }
}

}  // namespace rigwell
