#include "flow/install_sequence.h"

#include "flow/messages.h"
#include "flow/run_error.h"
#include "flow/welcome.h"
#include "rigwell_fakes.h"

#include <gtest/gtest.h>

namespace rigwell {
namespace {

using testing::FakeDialogue;
using testing::FakeWorld;
using Shown = FakeDialogue::Shown;

const std::string kLog = "C:\\WINDOWS\\SETUP LOG.TXT";
const std::string kRemoval = "C:\\WINDOWS\\ST4UNST.EXE";
const std::string kList = "C:\\WINDOWS\\SETUP.LST";

// A machine prepared by the first stage: the log and the removal utility exist, SETUP.LST
// has a title.
struct Prepared : FakeWorld {
    Prepared() {
        files.files = {kLog, kRemoval};
        files.writableDirs = {"C:\\WINDOWS\\SYSTEM32\\"};
        profile.keys[{kList, "Setup", "Title"}] = "Tamsel Writer";
        processes.commandLine = std::string("\"A:\\\" \"") + kLog + "\" " + kRemoval;
    }
    std::optional<int16_t> Install() { return Ends([&] { InstallSequence(run); }); }
};

const Shown kFailed{"Tamsel Writer Setup was not completed successfully.", 16, "Tamsel Writer Setup"};
const Shown kAnnounce{"Setup will now start the application removal utility to remove temporary installation files.",
                      64, "Tamsel Writer Setup"};
const char kRemovalMode1[] = "C:\\WINDOWS\\ST4UNST.EXE -n \"C:\\WINDOWS\\SETUP LOG.TXT\" -e 1 -f -w  1234";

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

TEST(InstallSequence, PastTheWelcomeTheRunEndsAsAFailureForNow) {
    Prepared w;
    EXPECT_EQ(w.Install(), kExitFailure);
    EXPECT_EQ(w.run.g.SourceDir, "A:\\");
    EXPECT_EQ(w.run.g.RemovalLogFile, kLog);
    EXPECT_EQ(w.run.g.RemovalProgram, kRemoval);
    EXPECT_EQ(w.run.g.SetupListFile, kList);
    EXPECT_EQ(w.run.g.MessageTitle, "Setup Message");
    EXPECT_EQ(w.run.g.AppTitle, "Tamsel Writer Setup");
    EXPECT_EQ(w.screen.backdrops, std::vector<std::string>{"Tamsel Writer Setup"});
    EXPECT_EQ(w.screen.welcomes, 1);
    EXPECT_EQ(w.dialogue.shown, (std::vector<Shown>{kFailed, kAnnounce}));
    EXPECT_EQ(w.processes.started, std::vector<std::string>{kRemovalMode1});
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
              std::vector<std::string>{"C:\\WINDOWS\\ST4UNST.EXE -n \"C:\\WINDOWS\\SETUP LOG.TXT\" -e 3 -f -w  1234"});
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

TEST(InstallSequence, AnErrorNoRoutineHandlesEndsTheRunAfterShowingItsText) {
    Prepared w;
    w.screen.onWelcome = [] { throw RunError(7, "Out of memory"); };
    EXPECT_EQ(w.Install(), kExitFailure);
    EXPECT_EQ(w.dialogue.shown,
              (std::vector<Shown>{{"Out of memory\n\nAn unexpected setup error has occurred!", 48, "Tamsel Writer Setup"},
                                  kFailed,
                                  kAnnounce}));
    EXPECT_EQ(w.processes.started, std::vector<std::string>{kRemovalMode1});
}

TEST(InstallSequence, AMissingLibraryDoesNotStopTheEnd) {
    Prepared w;
    w.toolkit.libraryMissing = true;
    EXPECT_EQ(w.Install(), kExitFailure);
    EXPECT_EQ(w.dialogue.shown,
              (std::vector<Shown>{kFailed,
                                  kAnnounce,
                                  {"The specified module could not be found.\n\nError attempting to run the application "
                                   "removal program to remove temporary installation files.",
                                   48, "Tamsel Writer Setup"}}));
    EXPECT_TRUE(w.processes.started.empty());
}

}  // namespace
}  // namespace rigwell
