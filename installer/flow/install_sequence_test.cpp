#include "flow/install_sequence.h"

#include "files/disk_space.h"
#include "ui/begin.h"
#include "ui/path_dialog.h"
#include "core/messages.h"
#include "core/run_error.h"
#include "ui/welcome.h"
#include "rigwell_fakes.h"
#include "system/registry.h"

#include <gtest/gtest.h>

namespace rigwell {
namespace {

using testing::FakeDialogue;
using testing::FakeRegistry;
using testing::FakeWorld;
using Shown = FakeDialogue::Shown;

const std::string kLog = "C:\\WINDOWS\\SETUP LOG.TXT";
const std::string kRemoval = "C:\\WINDOWS\\RWUNINST.EXE";
const std::string kList = "C:\\WINDOWS\\SETUP.LST";

// A machine prepared by the first stage: the log and the removal utility exist, SETUP.LST
// has a title and a default directory, and no files.
struct Prepared : FakeWorld {
    Prepared() {
        files.files = {kLog, kRemoval};
        files.writableDirs = {"C:\\WINDOWS\\SYSTEM32\\"};
        profile.keys[{kList, "Setup", "Title"}] = "Tamsel Writer";
        profile.keys[{kList, "Setup", "DefaultDir"}] = "$(ProgramFiles)\\Tamsel";
        registry.keys[std::string("HKEY_LOCAL_MACHINE\\") + kCurrentVersionKey]["ProgramFilesDir"] =
            FakeRegistry::Text("C:\\Program Files");
        processes.commandLine = std::string("\"A:\\\" \"") + kLog + "\" " + kRemoval;
        system.environment = {{"TMP", "C:\\TEMP"}};
        toolkit.freeSpace = {{'C', 1000000}};
    }
    std::optional<int16_t> Install() { return Ends([&] { InstallSequence(run); }); }
};

const Shown kFailed{"Tamsel Writer Setup was not completed successfully.", 16, "Tamsel Writer Setup"};
const Shown kAnnounce{"Setup will now start the application removal utility to remove temporary installation files.",
                      64, "Tamsel Writer Setup"};
const char kRemovalMode1[] = "C:\\WINDOWS\\RWUNINST.EXE -n \"C:\\WINDOWS\\SETUP LOG.TXT\" -e 1 -f -w  1234";

struct CommandCase {
    std::string line;
    std::vector<Shown> dialogue;  // empty: accepted
};

TEST(ParseCommandLine, AcceptsExactlyThreeArguments) {
    const Shown invalid{"Invalid command-line parameters.  Unable to continue.", 48, ""};
    const Shown noLog{"Application removal logfile 'C:\\NO.LOG' not found.  Unable to continue.", 48, ""};
    const Shown noRemoval{"Application removal executable 'C:\\NO.EXE' not found.  Unable to continue.", 48, ""};
    const Shown failed{" Setup was not completed successfully.", 16, ""};
    const std::string log = std::string("\"") + kLog + "\"";
    const CommandCase cases[] = {
        {"A:\\ " + log + " " + kRemoval, {}},
        {"  \"C:\\My Source\"   " + log + "   \"" + kRemoval + "\"  ", {}},
        {"\"C:\\my-source\" " + log + " " + kRemoval, {}},
        {"A:\\ " + log, {invalid, failed}},
        {"", {invalid, failed}},
        {"C:\\my-source " + log + " " + kRemoval, {invalid, failed}},
        {"A:\\ " + log + " \"" + kRemoval, {invalid, failed}},
        {"A:\\ \"\" " + kRemoval, {invalid, failed}},
        {"A:\\ " + log + " " + kRemoval + " extra", {invalid, failed}},
        {"A:\\ " + log + " " + kRemoval + " /q", {invalid, failed}},
        {"A:\\ C:\\NO.LOG " + kRemoval, {noLog, failed}},
        {"A:\\ " + log + " C:\\NO.EXE", {noRemoval, failed}},
        {"A:\\ C:\\NO.LOG C:\\NO.EXE", {noLog, failed}},
    };
    for (const auto& c : cases) {
        Prepared w;
        w.run.g.RemovalProgram = "";
        std::string source, logFile;
        auto ended = w.Ends([&] { ParseCommandLine(w.run, c.line, source, logFile, w.run.g.RemovalProgram); });
        EXPECT_EQ(ended, c.dialogue.empty() ? std::nullopt : std::optional<int16_t>(kExitFailure)) << c.line;
        if (c.dialogue.size() > 0) {
            ASSERT_GE(w.dialogue.shown.size(), c.dialogue.size()) << c.line;
            EXPECT_EQ(std::vector<Shown>(w.dialogue.shown.begin(), w.dialogue.shown.begin() + c.dialogue.size()),
                      c.dialogue)
                << c.line;
        } else {
            EXPECT_TRUE(w.dialogue.shown.empty()) << c.line;
            EXPECT_EQ(logFile, kLog);
            EXPECT_EQ(w.run.g.RemovalProgram, kRemoval);
        }
    }
}

TEST(InstallSequence, InvalidParametersEndWithoutTheRemovalUtility) {
    Prepared w;
    w.processes.commandLine = "A:\\ \"" + kLog + "\"";
    EXPECT_EQ(w.Install(), kExitFailure);
    EXPECT_EQ(w.dialogue.shown, (std::vector<Shown>{{"Invalid command-line parameters.  Unable to continue.", 48, ""},
                                                    {" Setup was not completed successfully.", 16, ""}}));
    EXPECT_TRUE(w.processes.started.empty());
    EXPECT_TRUE(w.screen.backdrops.empty());
}

TEST(InstallSequence, AMissingLogCannotBeHandedToTheRemovalUtility) {
    Prepared w;
    w.files.files.erase(kLog);
    w.toolkit.longPaths[kLog] = "";  // the system finds no long form of a missing file
    EXPECT_EQ(w.Install(), kExitFailure);
    EXPECT_EQ(w.dialogue.shown,
              (std::vector<Shown>{
                  {"Application removal logfile 'C:\\WINDOWS\\SETUP LOG.TXT' not found.  Unable to continue.", 48, ""},
                  {" Setup was not completed successfully.", 16, ""},
                  {kAnnounce.text, 64, ""},
                  {"File not found\n\nError attempting to run the application removal program to remove temporary "
                   "installation files.",
                   48, ""},
              }));
    EXPECT_TRUE(w.processes.started.empty());
}

TEST(InstallSequence, WithoutATitleEndsBeforeTheBackdrop) {
    for (bool fileMissing : {false, true}) {
        Prepared w;
        if (fileMissing)
            w.profile.keys.clear();
        else
            w.profile.keys[{kList, "Setup", "Title"}] = "   ";
        EXPECT_EQ(w.Install(), kExitFailure);
        EXPECT_EQ(w.dialogue.shown, (std::vector<Shown>{
                                        {"The SETUP.LST file is corrupt or could not be found.", 16, "Setup Message"},
                                        {" Setup was not completed successfully.", 16, " Setup"},
                                        {kAnnounce.text, 64, " Setup"},
                                    }));
        EXPECT_EQ(w.processes.started, std::vector<std::string>{kRemovalMode1});
        EXPECT_TRUE(w.screen.backdrops.empty());
        EXPECT_EQ(w.screen.welcomes, 0);
    }
}

TEST(InstallSequence, PastTheDiskSpaceCheckTheRunEndsAsAFailureForNow) {
    Prepared w;
    w.profile.keys[{kList, "Setup", "AppExe"}] = "TAMSEL.EXE";
    w.profile.keys[{kList, "Files", "File1"}] = "1,,TAMSEL.EXE,TAMSEL.EXE,$(AppPath),,,1/1/95,5000";
    w.screen.onBegin = [&] {
        EXPECT_EQ(w.run.g.DestinationDir, "C:\\Program Files\\Tamsel\\");
        EXPECT_FALSE(w.run.g.ForceDefaultDir);
    };
    EXPECT_EQ(w.Install(), kExitFailure);
    EXPECT_EQ(w.run.g.SourceDir, "A:\\");
    EXPECT_EQ(w.run.g.RemovalLogFile, kLog);
    EXPECT_EQ(w.run.g.RemovalProgram, kRemoval);
    EXPECT_EQ(w.run.g.SetupListFile, kList);
    EXPECT_EQ(w.run.g.MessageTitle, "Setup Message");
    EXPECT_EQ(w.run.g.AppTitle, "Tamsel Writer Setup");
    EXPECT_EQ(w.run.g.AppExeName, "TAMSEL.EXE");
    EXPECT_EQ(w.screen.backdrops, std::vector<std::string>{"Tamsel Writer Setup"});
    EXPECT_EQ(w.screen.welcomes, 1);
    EXPECT_EQ(w.screen.begins, 1);
    EXPECT_EQ(w.screen.statuses, std::vector<std::string>{"Setup is checking for necessary disk space..."});
    EXPECT_EQ(w.run.g.TotalBytes, 8192);
    EXPECT_EQ(w.run.g.TempDir, "C:\\TEMP\\");
    EXPECT_EQ(w.run.busyCount, 0);
    EXPECT_EQ(w.dialogue.shown, (std::vector<Shown>{kFailed, kAnnounce}));
    EXPECT_EQ(w.processes.started, std::vector<std::string>{kRemovalMode1});
    EXPECT_EQ(w.screen.unloaded, (std::vector<Form>{Form::frmWelcome, Form::frmBegin, Form::frmMessage, Form::frmRigwell}));
}

const Shown kNoDefault{"Setup was unable to determine a valid default destination directory.  You will need to "
                       "specify a destination directory.",
                       33, "Setup Message"};

TEST(InstallSequence, AnUnusableDefaultIsChosenInTheDirectoryDialog) {
    struct Case {
        std::string defaultDir;
        std::string chosen;
    };
    const Case cases[] = {{"C:\\WINDOWS\\WIN.INI", "C:\\TAMSEL\\"}, {"", "D:\\TAMSEL\\"}};
    for (const auto& c : cases) {
        Prepared w;
        w.files.files.insert("C:\\WINDOWS\\WIN.INI");
        w.profile.keys[{kList, "Setup", "DefaultDir"}] = c.defaultDir;
        std::vector<std::string> modes;
        int attempt = 0;
        w.screen.onPath = [&] {
            modes.push_back(w.run.g.RigwellTag);
            // The first time the user cancels; the default is asked about again.
            if (++attempt == 1) {
                PathDialogCancel(w.run, false);
                return;
            }
            w.run.g.RigwellTag = c.chosen;
            w.run.g.DialogResult = 1;
            w.screen.Unload(Form::frmPath);
        };
        std::string begun;
        w.screen.onBegin = [&] { begun = w.run.g.DestinationDir; };
        EXPECT_EQ(w.Install(), kExitFailure);
        EXPECT_EQ(modes, (std::vector<std::string>{"D", "D"})) << c.defaultDir;
        EXPECT_EQ(begun, c.chosen);
        EXPECT_EQ(w.dialogue.shown, (std::vector<Shown>{kNoDefault, kNoDefault, kFailed, kAnnounce}));
    }
}

TEST(InstallSequence, CancelWhenThereIsNoDefaultEndsTheRun) {
    Prepared w;
    w.profile.keys[{kList, "Setup", "DefaultDir"}] = "";
    w.dialogue.answers = {kAnswerCancel};
    EXPECT_EQ(w.Install(), kExitFailure);
    EXPECT_EQ(w.dialogue.shown, (std::vector<Shown>{kNoDefault, kFailed, kAnnounce}));
    EXPECT_EQ(w.screen.begins, 0);
    EXPECT_EQ(w.toolkit.CallsOf("LogError").size(), 2u) << "the answer and the end are logged";
}

TEST(InstallSequence, ChangeDriveGoesBackToTheBeginDialog) {
    Prepared w;
    w.profile.keys[{kList, "Setup", "ForceUseDefDir"}] = "1";
    w.profile.keys[{kList, "Files", "File1"}] = "1,,BIG.DAT,BIG.DAT,$(AppPath),,,1/1/95,2000000";
    std::vector<std::string> destinations;
    w.screen.onBegin = [&] { destinations.push_back(w.run.g.DestinationDir); };
    int shown = 0;
    w.screen.onDiskSpace = [&] {
        if (++shown == 1)
            DiskSpaceChangeDrive(w.run);
        else
            DiskSpaceInstall(w.run);
    };
    EXPECT_EQ(w.Install(), kExitFailure);
    EXPECT_TRUE(w.run.g.ForceDefaultDir);
    EXPECT_EQ(destinations, (std::vector<std::string>{"C:\\Program Files\\Tamsel\\", "C:\\Program Files\\Tamsel\\"}));
    EXPECT_EQ(w.screen.diskSpaces, 2);
    EXPECT_TRUE(w.run.g.State.SpaceWarningAccepted);
    EXPECT_EQ(w.dialogue.shown, (std::vector<Shown>{kFailed, kAnnounce}));
}

TEST(InstallSequence, ASplitFileAtTheEndOfTheListThroughChangeDrive) {
    const std::string big = "1,,BIG.DAT,BIG.DAT,$(AppPath),,,1/1/95,2000000";
    const std::string opens = "2,x,PART.1,PART.DAT,$(AppPath),,,1/1/95,100000";
    struct Case {
        std::vector<std::string> lines;
        int spaceDialogs;
        std::vector<Shown> shown;
    };
    const Shown lastLineRefused{"C:\\WINDOWS\\SETUP.LST\n\nInvalid line in setup information file!\n\nSection:  Files\n" +
                                    opens,
                                16, "Tamsel Writer Setup"};
    const Case cases[] = {
        // Its last piece is missing: the first pass refuses the last line, before the space check.
        {{big, opens}, 0, {lastLineRefused, kFailed, kAnnounce}},
        // Complete, it is counted alike by the pass before Change Drive and the one after it.
        {{big, opens, "3,,PART.2,PART.DAT"}, 2, {kFailed, kAnnounce}},
    };
    for (const auto& c : cases) {
        Prepared w;
        w.profile.keys[{kList, "Setup", "ForceUseDefDir"}] = "1";
        for (size_t i = 0; i < c.lines.size(); ++i)
            w.profile.keys[{kList, "Files", "File" + std::to_string(i + 1)}] = c.lines[i];
        std::vector<std::vector<int64_t>> required;
        std::vector<int64_t> totals;
        w.screen.onDiskSpace = [&] {
            required.emplace_back();
            for (const auto& d : w.run.g.DriveTable) required.back().push_back(d.RequiredBytes);
            totals.push_back(w.run.g.TotalBytes);
            if (required.size() == 1)
                DiskSpaceChangeDrive(w.run);
            else
                DiskSpaceInstall(w.run);
        };
        EXPECT_EQ(w.Install(), kExitFailure) << c.lines.size();
        EXPECT_EQ(w.screen.diskSpaces, c.spaceDialogs) << c.lines.size();
        EXPECT_EQ(w.dialogue.shown, c.shown) << c.lines.size();
        if (c.spaceDialogs == 2) {
            EXPECT_EQ(required[0], (std::vector<int64_t>{2002944 + 102400}));
            EXPECT_EQ(required[1], required[0]);
            EXPECT_EQ(totals, (std::vector<int64_t>{2002944 + 102400, 2002944 + 102400}));
        }
    }
}

TEST(InstallSequence, AnInvalidFileLineEndsTheRunWithItsMessage) {
    Prepared w;
    w.profile.keys[{kList, "Files", "File1"}] = "1,,A.DLL,A.DLL,$(AppPath),,,1/1/95,1";
    w.profile.keys[{kList, "Files", "File2"}] = "1,,B.DLL,B.DLL,$(AppPath),,maybe,1/1/95,1";
    EXPECT_EQ(w.Install(), kExitFailure);
    EXPECT_EQ(w.dialogue.shown,
              (std::vector<Shown>{{"C:\\WINDOWS\\SETUP.LST\n\nInvalid line in setup information file!\n\nSection:  "
                                   "Files\n1,,B.DLL,B.DLL,$(AppPath),,maybe,1/1/95,1",
                                   16, "Tamsel Writer Setup"},
                                  kFailed,
                                  kAnnounce}));
    EXPECT_EQ(w.screen.diskSpaces, 0);
}

TEST(InstallSequence, ExitFromTheWelcomeAsksAndEndsWhenTheUserAgrees) {
    Prepared w;
    const Shown confirm{"Are you sure you want to Exit?", 292, "Tamsel Writer Setup"};
    int presses = 0;
    w.screen.onWelcome = [&] {
        WelcomeExit(w.run);  // No: the dialog stays
        ++presses;
        WelcomeExit(w.run);  // Yes
        ++presses;
    };
    w.dialogue.answers = {kAnswerNo, kAnswerYes};
    EXPECT_EQ(w.Install(), kExitUserLeft);
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(w.dialogue.shown,
              (std::vector<Shown>{confirm,
                                  confirm,
                                  {"Tamsel Writer Setup was interrupted before your new software was fully installed.\n\n"
                                   "You can run Tamsel Writer Setup in its entirety at a later time to complete the "
                                   "installation.",
                                   16, "Tamsel Writer Setup"},
                                  kAnnounce}));
    EXPECT_EQ(w.processes.started,
              std::vector<std::string>{"C:\\WINDOWS\\RWUNINST.EXE -n \"C:\\WINDOWS\\SETUP LOG.TXT\" -e 3 -f -w  1234"});
    EXPECT_EQ(w.screen.unloaded, (std::vector<Form>{Form::frmWelcome, Form::frmRigwell}));
}

TEST(InstallSequence, AnUnwritableSystemDirectoryOutsideWindowsGivesWayToWindows) {
    struct Case {
        std::string systemDir;
        bool writable;
        std::string settled;
    };
    const Case cases[] = {
        {"C:\\WINDOWS\\SYSTEM32", false, "C:\\WINDOWS\\SYSTEM32\\"},
        {"c:\\windows\\system", false, "c:\\windows\\system\\"},
        {"\\\\SERVER\\WIN\\SYSTEM", true, "\\\\SERVER\\WIN\\SYSTEM\\"},
        {"\\\\SERVER\\WIN\\SYSTEM", false, "C:\\WINDOWS\\"},
    };
    for (const auto& c : cases) {
        Prepared w;
        w.system.systemDir = c.systemDir;
        w.files.writableDirs = {};
        if (c.writable) w.files.writableDirs = {c.systemDir + "\\"};
        w.Install();
        EXPECT_EQ(w.run.g.WindowsDir, "C:\\WINDOWS\\");
        EXPECT_EQ(w.run.g.SystemDir, c.settled) << c.systemDir;
    }
}

const Shown kUnexpected{"Out of memory\n\nAn unexpected setup error has occurred!", 53, "Tamsel Writer Setup"};
const Shown kAbortQuestion{"Setup is not yet complete.\n\nIf you quit now, this product will not be correctly "
                           "installed.\n\nQuit the setup of this product?",
                           292, "Setup Message"};
const Shown kInterrupted{"Tamsel Writer Setup was interrupted before your new software was fully installed.\n\nYou "
                         "can run Tamsel Writer Setup in its entirety at a later time to complete the installation.",
                         16, "Tamsel Writer Setup"};

TEST(InstallSequence, RetryRunsTheFailingStatementAgain) {
    Prepared w;
    int welcomes = 0;
    w.screen.onWelcome = [&] {
        if (++welcomes == 1) throw RunError(7, "Out of memory");
    };
    w.dialogue.answers = {kAnswerRetry};
    EXPECT_EQ(w.Install(), kExitFailure);
    EXPECT_EQ(w.screen.welcomes, 2);
    EXPECT_EQ(w.screen.begins, 1);
    EXPECT_EQ(w.dialogue.shown, (std::vector<Shown>{kUnexpected, kFailed, kAnnounce}));
    EXPECT_NE(w.toolkit.CallsOf("LogError")[0].find("(User Responded with 'Retry')"), std::string::npos);
}

TEST(InstallSequence, CancelAfterAnUnexpectedErrorAbortsUnlessDeclined) {
    Prepared w;
    int begins = 0;
    w.screen.onBegin = [&] {
        if (++begins <= 2) throw RunError(7, "Out of memory");
    };
    // Cancel, declined: the begin dialog comes again; Cancel, agreed: the run ends.
    w.dialogue.answers = {kAnswerCancel, kAnswerNo, kAnswerCancel, kAnswerYes};
    EXPECT_EQ(w.Install(), kExitAbort);
    EXPECT_EQ(begins, 2);
    EXPECT_EQ(w.dialogue.shown,
              (std::vector<Shown>{kUnexpected, kAbortQuestion, kUnexpected, kAbortQuestion, kInterrupted, kAnnounce}));
    EXPECT_EQ(w.processes.started,
              std::vector<std::string>{"C:\\WINDOWS\\RWUNINST.EXE -n \"C:\\WINDOWS\\SETUP LOG.TXT\" -e 2 -f -w  1234"});
}

TEST(InstallSequence, AMissingLibraryCanStillBeLeft) {
    Prepared w;
    w.toolkit.libraryMissing = true;
    w.dialogue.answers = {kAnswerRetry, kAnswerCancel, kAnswerYes};
    EXPECT_EQ(w.Install(), kExitAbort);
    const std::string missing = "The specified module could not be found.";
    EXPECT_EQ(w.dialogue.shown,
              (std::vector<Shown>{{missing + "\n\nAn unexpected setup error has occurred!", 53, "Tamsel Writer Setup"},
                                  {missing + "\n\nAn unexpected setup error has occurred!", 53, "Tamsel Writer Setup"},
                                  kAbortQuestion,
                                  kInterrupted,
                                  kAnnounce,
                                  {missing + "\n\nError attempting to run the application removal program to remove "
                                             "temporary installation files.",
                                   48, "Tamsel Writer Setup"}}));
    EXPECT_TRUE(w.processes.started.empty());
}

}  // namespace
}  // namespace rigwell
