#include "flow/install_sequence.h"

#include "files/copy_engine.h"
#include "files/copy_progress.h"
#include "files/dir_tree.h"
#include "files/disk_space.h"
#include "files/setup_list.h"
#include "files/shared_files.h"
#include "files/versions.h"
#include "system/program_group.h"
#include "system/registration.h"
#include "system/removal_registration.h"
#include "ui/path_dialog.h"
#include "base/diagnostic_log.h"
#include "base/drive_checks.h"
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
    std::string fault = ParseSwitches(commandLine).fault;
    if (fault.empty()) fault = run.attendance.fault;
    if (!fault.empty()) {
        run.attendance.Write("switches refused: " + OneLine(fault));
        return refuse(kTextInvalidCommandLine, {});
    }
}

void ShowBackdrop(Run& run) { run.os.screen.ShowBackdrop(run.g.AppTitle); }

void ShowWelcomeDialog(Run& run) { run.os.screen.ShowWelcome(); }

void ShowBeginDialog(Run& run) { run.os.screen.ShowBegin(); }

void ShowCopyDialog(Run& run) { run.os.screen.ShowCopy(); }

void HideCopyDialog(Run& run) { run.os.screen.Unload(Form::frmCopy); }

// The name is cut after its first dot and gets the new ending: WRITER.EXE gives WRITER.GRP. The
// title stands in only when there is no program name.
std::string GroupFileName(const std::string& appExeName, const std::string& productTitle) {
    const std::string& name = appExeName.empty() ? productTitle : appExeName;
    size_t dot = name.find('.');
    return (dot == std::string::npos ? std::string() : name.substr(0, dot + 1)) + "GRP";
}

void OnUnexpectedError(Run& run, const RunError& error) {
    Globals& g = run.g;
    run.attendance.Write("failure " + OneLine(error.Described()));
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
    // Needs WindowsDir from SettleDirectories, with its final backslash, as the name is joined
    // straight on.
    g.SetupListFile = g.WindowsDir + "SETUP.LST";
    g.ProductTitle = ReadSetupKey(run, g.SetupListFile, "Setup", "Title");
    if (g.ProductTitle.empty()) {
        // The window title is MessageTitle here, because AppTitle is built from the product title
        // that is missing.
        SetupMessage(run, LoadResText(run, kTextSetupListMissing), kIconStop, g.MessageTitle);
        // Set with an empty product name before quitting, so that AppTitle has a value by then.
        g.AppTitle = LoadResText(run, kTextAppTitle, {"|1", ""});
        QuitSetup(run, Form::frmRigwell, kExitFailure);
        return;
    }
    g.AppTitle = LoadResText(run, kTextAppTitle, {"|1", g.ProductTitle});
}

std::string SetupKey(Run& run, const std::string& key) {
    return ReadSetupKey(run, run.g.SetupListFile, "Setup", key);
}

// A step that calls one routine of the run and goes on with the next step.
template <void (*Routine)(Run&)>
NextStep Call(Install& install) {
    Routine(install.run);
    return kNextStep;
}

template <int16_t Pointer>
NextStep BusyPointer(Install& install) {
    SetBusyPointer(install.run, Pointer);
    return kNextStep;
}

template <int16_t Text>
NextStep StatusMessage(Install& install) {
    ShowStatusMessage(install.run, LoadResText(install.run, Text));
    return kNextStep;
}

NextStep ParseTheCommandLine(Install& install) {
    Globals& g = install.run.g;
    ParseCommandLine(install.run, install.run.os.processes.CommandLine(), g.SourceDir, g.RemovalLogFile,
                     g.RemovalProgram);
    WithBackslash(g.SourceDir);
    return kNextStep;
}

// The default destination from SETUP.LST, chosen in the directory dialog while it is missing,
// names a file or is too long for the install call.
NextStep CheckDestination(Install& install) {
    Globals& g = install.run.g;
    if (FileExists(install.run, g.DestinationDir) || g.DestinationDir.empty()) return kNextStep;
    WithBackslash(g.DestinationDir);
    if (!DestinationFits(install.run, g.DestinationDir)) return kNextStep;
    return "ShowBeginDialog";
}

NextStep AskForDestination(Install& install) {
    Run& run = install.run;
    int16_t answer =
        SetupMessage(run, LoadResText(run, kTextNoDefaultDir), kIconQuestion + kStyleOkCancel, run.g.MessageTitle);
    if (answer == kAnswerCancel) QuitSetup(run, Form::frmRigwell, kExitFailure);
    return kNextStep;
}

// The begin dialog and the disk-space pass, until the space suffices or the user goes on.
NextStep CheckTheDiskSpace(Install& install) {
    return CheckDiskSpace(install.run, install.space) ? kNextStep : "ShowBeginDialog";
}

// The remote-automation tools' group and icons, when the package installed either tool. No
// logged action records the icons.
NextStep CreateRemoteToolsGroup(Install& install) {
    const InstalledPaths& installed = install.copied.Installed;
    if (installed.AutomationManagerPath.empty() && installed.ConnectionManagerPath.empty()) return kNextStep;
    CreateProgramGroup(install.run, LoadResText(install.run, kTextRemoteGroup), kRemoteToolsGroupFile);
    return kNextStep;
}

template <std::string InstalledPaths::*Path, int16_t Caption>
NextStep RemoteToolIcon(Install& install) {
    const std::string& path = install.copied.Installed.*Path;
    if (!path.empty()) CreateProgramIcon(install.run, path, "", LoadResText(install.run, Caption), false);
    return kNextStep;
}

// The copy pass left the file `name` in the application's directory: an icon or the App Paths
// entry may point at it.
bool Installed(Install& install, const std::string& name) {
    const std::string& appDir = install.copied.Installed.AppDir;
    return !appDir.empty() && FileEntryExists(install.run, appDir + name);
}

constexpr NextStep (*kConnectionManagerIcon)(Install&) =
    RemoteToolIcon<&InstalledPaths::ConnectionManagerPath, kTextConnectionManager>;
constexpr NextStep (*kAutomationManagerIcon)(Install&) =
    RemoteToolIcon<&InstalledPaths::AutomationManagerPath, kTextAutomationManager>;

// What became of each file, into the diagnostic log; a file given up makes a success one with
// files left out.
void TellCopiedFiles(Run& run, const CopiedFiles& copied) {
    for (const FileResult& r : copied.Results) {
        std::string record = "file " + OneLine(r.Path) + ": " + OutcomeName(r.Outcome);
        if (!r.Cause.empty()) record += ": " + OneLine(r.Cause);
        run.attendance.Write(record);
        if (r.Outcome == FileOutcome::GivenUp) run.notInstalled.push_back(r.Path);
    }
}

// The application's program, its version and what the files take, for the uninstall entry.
InstalledProduct ProductOf(Install& install) {
    InstalledProduct product;
    product.bytes = install.copied.InstalledBytes;
    const std::string& exe = install.run.g.AppExeName;
    if (exe.empty()) return product;
    product.program = install.copied.Installed.AppDir + exe;
    VersionInfo version;
    if (GetFileVersion(install.run, product.program, version)) {
        auto part = [](uint32_t bits) { return std::to_string(bits); };
        product.version = part(version.FileVersionMS >> 16) + "." + part(version.FileVersionMS & 0xFFFF) + "." +
                          part(version.FileVersionLS >> 16) + "." + part(version.FileVersionLS & 0xFFFF);
    }
    return product;
}

const std::vector<SequenceStep> kSteps = {
    {"InitResourceTexts", Call<InitResourceTexts>},
    {"SettleDirectories", Call<SettleDirectories>},
    {"ParseCommandLine", ParseTheCommandLine},
    {"ReadTitle", Call<ReadTitle>},
    {"ShowBackdrop", Call<ShowBackdrop>},
    {"ShowWelcomeDialog", Call<ShowWelcomeDialog>},
    {"ReadAppExe",
     [](Install& i) {
         i.run.g.AppExeName = SetupKey(i.run, "AppExe");
         return kNextStep;
     }},
    {"ReadForceUseDefDir",
     [](Install& i) {
         if (SetupKey(i.run, "ForceUseDefDir") == "1") i.run.g.ForceDefaultDir = true;
         return kNextStep;
     }},
    {"ReadDefaultDir",
     [](Install& i) {
         i.run.g.DestinationDir = ExpandDestMacro(i.run, SetupKey(i.run, "DefaultDir"));
         return kNextStep;
     }},
    {"CheckDestination", CheckDestination},
    {"AskForDestination", AskForDestination},
    {"ShowPathDialog",
     [](Install& i) -> NextStep {
         ShowPathDialog(i.run, "D");
         return "CheckDestination";
     }},
    {"ShowBeginDialog", Call<ShowBeginDialog>},
    {"InitDiskSpace",
     [](Install& i) {
         InitDiskSpace(i.run, i.space);
         return kNextStep;
     }},
    {"SetBusyPointer", BusyPointer<kPointerHourglass>},
    {"ShowStatusMessage", StatusMessage<kTextCheckingDiskSpace>},
    {"CalcDiskSpace",
     [](Install& i) {
         CalcDiskSpace(i.run, "Files", i.space);
         return kNextStep;
     }},
    {"HideStatusMessage", Call<HideStatusMessage>},
    {"SetBusyPointer", BusyPointer<kPointerDefault>},
    {"CheckDiskSpace", CheckTheDiskSpace},

    {"SetBusyPointer", BusyPointer<kPointerHourglass>},
    {"ShowCopyDialog", Call<ShowCopyDialog>},
    {"UpdateStatusBar",
     [](Install& i) {
         UpdateStatusBar(i.run, 0, true);
         return kNextStep;
     }},
    {"OpenInstallLog",
     [](Install& i) {
         i.run.state.CurrentDisk = 1;
         OpenInstallLog(i.run, i.run.g.RemovalLogFile);
         return kNextStep;
     }},
    {"CreateDirTree",
     [](Install& i) {
         CreateDirTree(i.run, i.run.g.DestinationDir, false);
         return kNextStep;
     }},
    {"CopyFileSection",
     [](Install& i) {
         i.copied = CopyFileSection(i.run, "Files", i.space);
         TellCopiedFiles(i.run, i.copied);
         return kNextStep;
     }},
    {"FlushInstallLog", Call<FlushInstallLog>},
    {"UpdateStatusBar",
     [](Install& i) {
         UpdateStatusBar(i.run, 1, true);
         return kNextStep;
     }},
    {"HideCopyDialog", Call<HideCopyDialog>},
    {"SetBusyPointer", BusyPointer<kPointerDefault>},

    {"ShowStatusMessage", StatusMessage<kTextUpdatingSystem>},
    {"RegisterInstalledFiles",
     [](Install& i) {
         RegisterInstalledFiles(i.run, i.copied.RegistrationList);
         return kNextStep;
     }},
    {"FlushInstallLog", Call<FlushInstallLog>},
    {"ShowStatusMessage", StatusMessage<kTextCreatingIcons>},
    {"CreateRemoteToolsGroup", CreateRemoteToolsGroup},
    {"CreateConnectionManagerIcon", kConnectionManagerIcon},
    {"CreateAutomationManagerIcon", kAutomationManagerIcon},
    {"ShowStatusMessage",
     [](Install& i) {
         i.run.group.CurrentGroupName.clear();
         ShowStatusMessage(i.run, LoadResText(i.run, kTextCreatingIcons));
         return kNextStep;
     }},
    {"CreateProgramGroup",
     [](Install& i) {
         Globals& g = i.run.g;
         CreateProgramGroup(i.run, kApplicationGroup, GroupFileName(g.AppExeName, g.ProductTitle));
         i.run.group.GroupCreated = true;
         return kNextStep;
     }},
    {"CreateApplicationIcon",
     [](Install& i) {
         Globals& g = i.run.g;
         if (!g.AppExeName.empty() && Installed(i, g.AppExeName))
             CreateProgramIcon(i.run, i.copied.Installed.AppDir + g.AppExeName, "", g.ProductTitle);
         return kNextStep;
     }},
    {"CreateHelpIcon",
     [](Install& i) {
         Globals& g = i.run.g;
         const std::string help = g.ProductTitle + ".hlp";
         if (Installed(i, help))
             CreateProgramIcon(i.run, kHelpViewer, i.copied.Installed.AppDir + help, g.ProductTitle + " Help");
         return kNextStep;
     }},
    {"RegisterAppPath",
     [](Install& i) {
         Globals& g = i.run.g;
         if (!g.AppExeName.empty() && Installed(i, g.AppExeName))
             RegisterAppPath(i.run, g.AppExeName, i.copied.Installed.AppDir, SetupKey(i.run, "AppPath"));
         return kNextStep;
     }},
    {"FlushInstallLog", Call<FlushInstallLog>},
    {"HideStatusMessage", Call<HideStatusMessage>},
    {"ActivateProgramManager", Call<ActivateProgramManager>},
    {"CheckLogActions",
     [](Install& i) {
         Run& run = i.run;
         if (InLogAction(run)) {
             SetupMessage(run, LoadResText(run, kTextActionLeftOpen), kIconExclamation, run.g.AppTitle);
             QuitSetup(run, Form::frmRigwell, kExitFailure);
         }
         return kNextStep;
     }},
    {"RegisterRemovalUtility",
     [](Install& i) {
         RegisterRemovalUtility(i.run, ProductOf(i));
         return kNextStep;
     }},
    {"QuitSetup",
     [](Install& i) {
         QuitSetup(i.run, Form::frmRigwell, kExitSuccess);
         return kNextStep;
     }},
};

size_t StepNamed(NextStep name) {
    for (size_t i = 0; i < kSteps.size(); ++i)
        if (kSteps[i].name == name) return i;
    return kSteps.size();
}

// Runs the step until it finishes without an unexpected error: where it fails, the error says
// which step it was.
NextStep RunStep(Install& install, const SequenceStep& step) {
    for (;;) {
        install.run.attendance.Write("step " + std::string(step.name));
        try {
            return Doing(std::string(step.name), [&] { return step.run(install); });
        } catch (const RunError& error) {
            OnUnexpectedError(install.run, error);
        }
    }
}

}  // namespace

const std::vector<SequenceStep>& InstallSteps() { return kSteps; }

void InstallSequence(Run& run) {
    Install install{run, {}, {}};
    InstallSequence(install);
}

void InstallSequence(Install& install) {
    Globals& g = install.run.g;
    g.LF = std::string(1, '\n');
    g.LF2 = std::string(2, '\n');
    for (size_t at = 0; at < kSteps.size();) {
        NextStep next = RunStep(install, kSteps[at]);
        at = next.empty() ? at + 1 : StepNamed(next);
    }
}

}  // namespace rigwell
