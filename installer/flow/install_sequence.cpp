#include "flow/install_sequence.h"

#include "files/copy_engine.h"
#include "files/copy_progress.h"
#include "files/dir_tree.h"
#include "files/disk_space.h"
#include "files/setup_list.h"
#include "files/shared_files.h"
#include "system/program_group.h"
#include "system/registration.h"
#include "system/removal_registration.h"
#include "ui/path_dialog.h"
#include "base/install_log.h"
#include "base/messages.h"
#include "base/paths.h"
#include "base/switches.h"
#include "base/text.h"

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
        if (failed) return refuse(kTextInvalidCommandLine, {});
    }
    if (!FileExists(run, logFile)) return refuse(kTextLogFileMissing, {"|1", logFile});
    if (!FileExists(run, removalProgram)) return refuse(kTextRemovalProgramMissing, {"|1", removalProgram});
    // What follows the three arguments are switches (ParseSwitches), or nothing.
    if (!ParseSwitches(commandLine).fault.empty()) return refuse(kTextInvalidCommandLine, {});
}

void ShowBackdrop(Run& run) { run.os.screen.ShowBackdrop(run.g.AppTitle); }

void ShowWelcomeDialog(Run& run) { run.os.screen.ShowWelcome(); }

void ShowBeginDialog(Run& run) { run.os.screen.ShowBegin(); }

void ShowCopyDialog(Run& run) { run.os.screen.ShowCopy(); }

void HideCopyDialog(Run& run) { run.os.screen.Unload(Form::frmCopy); }

std::string GroupFileName(const std::string& appExeName, const std::string& productTitle) {
    const std::string& name = appExeName.empty() ? productTitle : appExeName;
    size_t dot = name.find('.');
    return (dot == std::string::npos ? std::string() : name.substr(0, dot + 1)) + "GRP";
}

void OnUnexpectedError(Run& run, const RunError& error) {
    Globals& g = run.g;
    std::string message = error.what();
    IgnoreErrors([&] { message += g.LF2 + LoadResText(run, kTextUnexpectedError); });
    // The answer counts even when it cannot be logged.
    int16_t answer = kAnswerCancel;
    IgnoreErrors([&] { answer = PlainMessage(run, message, kIconExclamation + kStyleRetryCancel, g.AppTitle); });
    IgnoreErrors([&] { LogMessageAnswer(run, message, answer); });
    if (answer != kAnswerRetry) QuitSetup(run, Form::frmRigwell, kExitAbort);
}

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
        SetupMessage(run, LoadResText(run, kTextSetupListMissing), kIconStop, g.MessageTitle);
        g.AppTitle = LoadResText(run, kTextAppTitle, {"|1", ""});
        QuitSetup(run, Form::frmRigwell, kExitFailure);
        return;
    }
    g.AppTitle = LoadResText(run, kTextAppTitle, {"|1", g.ProductTitle});
}

// The default destination from SETUP.LST, chosen in the directory dialog while it is
// missing or names a file.
void SettleDestination(Run& run) {
    Globals& g = run.g;
    RunStatement(run, [&] { g.AppExeName = ReadSetupKey(run, g.SetupListFile, "Setup", "AppExe"); });
    RunStatement(run, [&] {
        if (ReadSetupKey(run, g.SetupListFile, "Setup", "ForceUseDefDir") == "1") g.ForceDefaultDir = true;
    });
    RunStatement(run, [&] {
        g.DestinationDir = ExpandDestMacro(run, ReadSetupKey(run, g.SetupListFile, "Setup", "DefaultDir"));
    });
    for (;;) {
        bool unusable = false;
        RunStatement(run, [&] { unusable = FileExists(run, g.DestinationDir) || g.DestinationDir.empty(); });
        if (!unusable) break;
        int16_t answer = 0;
        RunStatement(run, [&] {
            answer =
                SetupMessage(run, LoadResText(run, kTextNoDefaultDir), kIconQuestion + kStyleOkCancel, g.MessageTitle);
        });
        if (answer == kAnswerCancel) RunStatement(run, [&] { QuitSetup(run, Form::frmRigwell, kExitFailure); });
        RunStatement(run, [&] { ShowPathDialog(run, "D"); });
    }
    RunStatement(run, [&] { WithBackslash(g.DestinationDir); });
}

// The begin dialog and the disk-space pass, until the space suffices or the user goes on.
void CheckDestinationSpace(Run& run) {
    for (bool enough = false; !enough;) {
        RunStatement(run, [&] { ShowBeginDialog(run); });
        RunStatement(run, [&] { InitDiskSpace(run); });
        RunStatement(run, [&] { SetBusyPointer(run, kPointerHourglass); });
        RunStatement(run, [&] { ShowStatusMessage(run, LoadResText(run, kTextCheckingDiskSpace)); });
        RunStatement(run, [&] { CalcDiskSpace(run, "Files"); });
        RunStatement(run, [&] { HideStatusMessage(run); });
        RunStatement(run, [&] { SetBusyPointer(run, kPointerDefault); });
        RunStatement(run, [&] { enough = CheckDiskSpace(run); });
    }
}

// The remote-automation tools' group and icons, when the package installed either tool. No
// logged action records the icons.
void MakeRemoteToolIcons(Run& run) {
    const InstalledPaths& installed = run.g.Installed;
    if (installed.AutomationManagerPath.empty() && installed.ConnectionManagerPath.empty()) return;
    RunStatement(run, [&] { CreateProgramGroup(run, LoadResText(run, kTextRemoteGroup), kRemoteToolsGroupFile); });
    auto icon = [&](const std::string& path, int16_t caption) {
        if (path.empty()) return;
        RunStatement(run, [&] { CreateProgramIcon(run, path, "", LoadResText(run, caption), false); });
    };
    icon(installed.ConnectionManagerPath, kTextConnectionManager);
    icon(installed.AutomationManagerPath, kTextAutomationManager);
}

// The application's group with its icon and help icon, and its App Paths entry.
void MakeApplicationIcons(Run& run) {
    Globals& g = run.g;
    RunStatement(run, [&] { g.CurrentGroupName.clear(); });
    RunStatement(run, [&] { ShowStatusMessage(run, LoadResText(run, kTextCreatingIcons)); });
    RunStatement(run, [&] { CreateProgramGroup(run, kApplicationGroup, GroupFileName(g.AppExeName, g.ProductTitle)); });
    RunStatement(run, [&] { g.GroupCreated = true; });
    if (!g.AppExeName.empty())
        RunStatement(run, [&] { CreateProgramIcon(run, g.Installed.AppDir + g.AppExeName, "", g.ProductTitle); });
    RunStatement(run, [&] {
        CreateProgramIcon(run, kHelpViewer, g.Installed.AppDir + g.ProductTitle + ".hlp", g.ProductTitle + " Help");
    });
    if (!g.AppExeName.empty())
        RunStatement(run, [&] {
            const std::string searchPath = ReadSetupKey(run, g.SetupListFile, "Setup", "AppPath");
            RegisterAppPath(run, g.AppExeName, g.Installed.AppDir, searchPath);
        });
}

}  // namespace

void InstallSequence(Run& run) {
    Globals& g = run.g;
    RunStatement(run, [&] {
        g.LF = std::string(1, '\n');
        g.LF2 = std::string(2, '\n');
    });
    RunStatement(run, [&] { InitResourceTexts(run); });
    RunStatement(run, [&] { SettleDirectories(run); });
    RunStatement(run, [&] {
        ParseCommandLine(run, run.os.processes.CommandLine(), g.SourceDir, g.RemovalLogFile, g.RemovalProgram);
    });
    RunStatement(run, [&] { WithBackslash(g.SourceDir); });
    RunStatement(run, [&] { ReadTitle(run); });
    RunStatement(run, [&] { ShowBackdrop(run); });
    RunStatement(run, [&] { ShowWelcomeDialog(run); });
    SettleDestination(run);
    CheckDestinationSpace(run);

    RunStatement(run, [&] { SetBusyPointer(run, kPointerHourglass); });
    RunStatement(run, [&] { ShowCopyDialog(run); });
    RunStatement(run, [&] { UpdateStatusBar(run, 0, true); });
    RunStatement(run, [&] { g.CurrentDisk = 1; });
    RunStatement(run, [&] { OpenInstallLog(run, g.RemovalLogFile); });
    RunStatement(run, [&] { CreateDirTree(run, g.DestinationDir, false); });
    RunStatement(run, [&] { CopyFileSection(run, "Files"); });
    RunStatement(run, [&] { UpdateStatusBar(run, 1, true); });
    RunStatement(run, [&] { HideCopyDialog(run); });
    RunStatement(run, [&] { SetBusyPointer(run, kPointerDefault); });

    RunStatement(run, [&] { ShowStatusMessage(run, LoadResText(run, kTextUpdatingSystem)); });
    RunStatement(run, [&] { RegisterInstalledFiles(run); });
    RunStatement(run, [&] { ShowStatusMessage(run, LoadResText(run, kTextCreatingIcons)); });
    MakeRemoteToolIcons(run);
    MakeApplicationIcons(run);
    RunStatement(run, [&] { HideStatusMessage(run); });
    RunStatement(run, [&] { ActivateProgramManager(run); });
    RunStatement(run, [&] {
        if (!InLogAction(run)) return;
        SetupMessage(run, LoadResText(run, kTextActionLeftOpen), kIconExclamation, g.AppTitle);
        QuitSetup(run, Form::frmRigwell, kExitFailure);
    });
    RunStatement(run, [&] { RegisterRemovalUtility(run); });
    RunStatement(run, [&] { QuitSetup(run, Form::frmRigwell, kExitSuccess); });
}

}  // namespace rigwell
