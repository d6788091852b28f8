#include "base/install_log.h"

#include "base/messages.h"
#include "rigwell_fakes.h"

#include <gtest/gtest.h>

namespace rigwell {
namespace {

using testing::FakeDialogue;
using testing::FakeWorld;
using Shown = FakeDialogue::Shown;

TEST(QuoteIfNeeded, QuotesTextWithABlankOrAComma) {
    EXPECT_EQ(QuoteIfNeeded("C:\\WINDOWS\\RWUNINST.EXE"), "C:\\WINDOWS\\RWUNINST.EXE");
    EXPECT_EQ(QuoteIfNeeded("C:\\Program Files\\RWUNINST.EXE"), "\"C:\\Program Files\\RWUNINST.EXE\"");
    EXPECT_EQ(QuoteIfNeeded("C:\\A,B\\X.EXE"), "\"C:\\A,B\\X.EXE\"");
    EXPECT_EQ(QuoteIfNeeded(""), "");
}

TEST(BuildRemovalCommand, ExactToTheCharacter) {
    FakeWorld w;
    w.processes.processId = 4021;
    w.toolkit.longPaths["C:\\WINDOWS\\RWUNINST.001"] = "C:\\Windows\\Setup Logs\\RWUNINST.001";
    const std::string log = "C:\\WINDOWS\\RWUNINST.001";
    EXPECT_EQ(BuildRemovalCommand(w.run, "C:\\Program Files\\RWUNINST.EXE", log, 0),
              "\"C:\\Program Files\\RWUNINST.EXE\" -n \"C:\\Windows\\Setup Logs\\RWUNINST.001\" ");
    EXPECT_EQ(BuildRemovalCommand(w.run, "C:\\Program Files\\RWUNINST.EXE", log, 2, true),
              "\"C:\\Program Files\\RWUNINST.EXE\" -n \"C:\\Windows\\Setup Logs\\RWUNINST.001\" -e 2 -f -w  4021");
    EXPECT_EQ(BuildRemovalCommand(w.run, "RWUNINST.EXE", log, 1), "RWUNINST.EXE -n \"C:\\Windows\\Setup Logs\\RWUNINST.001\" -e 1 -f");
    EXPECT_EQ(BuildRemovalCommand(w.run, "RWUNINST.EXE", log, 0, true),
              "RWUNINST.EXE -n \"C:\\Windows\\Setup Logs\\RWUNINST.001\"  -w  4021");
    // The process number is unsigned, past the signed 32-bit range too.
    w.processes.processId = 4294967292u;
    EXPECT_EQ(BuildRemovalCommand(w.run, "U.EXE", log, 3, true),
              "U.EXE -n \"C:\\Windows\\Setup Logs\\RWUNINST.001\" -e 3 -f -w  4294967292");
}

TEST(BuildRemovalCommand, ALogWithoutALongPathIsFileNotFound) {
    FakeWorld w;
    w.toolkit.longPaths["C:\\NOWHERE.LOG"] = "";
    try {
        BuildRemovalCommand(w.run, "U.EXE", "C:\\NOWHERE.LOG", 1, true);
        ADD_FAILURE();
    } catch (const RunError& e) {
        EXPECT_EQ(e.Number(), kErrFileNotFound);
    }
}

TEST(LogWrappers, HandTheirTextsToTheLibrary) {
    FakeWorld w;
    OpenInstallLog(w.run, "C:\\T\\SETUP.LOG");
    NewLogAction(w.run, "CreateDir", "\"C:\\APP\"");
    AddLogActionNote(w.run, "a note");
    LogErrorLine(w.run, "bad");
    LogWarningLine(w.run, "odd");
    LogNoteLine(w.run, "plain");
    EXPECT_TRUE(InLogAction(w.run));
    CommitLogAction(w.run);
    EXPECT_FALSE(InLogAction(w.run));
    NewLogAction(w.run, "CreateDir", "\"C:\\APP\\B\"");
    AbortLogAction(w.run);
    CloseInstallLog(w.run);
    EXPECT_EQ(w.toolkit.calls, (std::vector<std::string>{
                                   "EnableLogging(C:\\T\\SETUP.LOG)",
                                   "LogNote(Each change is recorded before it is made.)",
                                   "NewAction(CreateDir|\"C:\\APP\")",
                                   "AddActionNote(a note)",
                                   "LogError(ERROR:|DURING THIS ACTION:|bad)",
                                   "LogWarning(WARNING:|DURING THIS ACTION:|odd)",
                                   "LogNote(plain)",
                                   "fWithinAction()",
                                   "CommitAction()",
                                   "fWithinAction()",
                                   "NewAction(CreateDir|\"C:\\APP\\B\")",
                                   "AbortAction()",
                                   "DisableLogging()",
                               }));
    EXPECT_TRUE(w.dialogue.shown.empty());
}

// A run with a log whose library fails where the test says.
struct FailingLog : FakeWorld {
    FailingLog() {
        run.g.AppTitle = "Tamsel Writer Setup";
        run.g.MessageTitle = "Setup Message";
        run.g.ProductTitle = "Tamsel Writer";
        screen.loaded[Form::frmRigwell];
    }
    const Shown failure{"An unexpected setup error has occurred!", 48, "Tamsel Writer Setup"};
    const Shown failureMayGoOn{"An unexpected setup error has occurred!", 49, "Tamsel Writer Setup"};
    const Shown confirm4{"Setup is not yet complete.\n\nIf you quit now, this product will not be correctly "
                         "installed.\n\nQuit the setup of this product?",
                         292, "Setup Message"};
};

TEST(CheckLogResult, ZeroShowsNothing) {
    FailingLog w;
    w.run.reportingLogFailure = true;
    EXPECT_EQ(w.Ends([&] { CheckLogResult(w.run, 0, kLogMustEnd); }), std::nullopt);
    EXPECT_TRUE(w.dialogue.shown.empty());
    EXPECT_TRUE(w.run.reportingLogFailure);
}

TEST(CheckLogResult, ModeOneLetsTheUserGoOnWithOk) {
    FailingLog w;
    w.toolkit.results["LogNote"] = 7;
    w.dialogue.answers = {kAnswerOk};
    EXPECT_EQ(w.Ends([&] { LogNoteLine(w.run, "note"); }), std::nullopt);
    EXPECT_EQ(w.dialogue.shown, std::vector<Shown>{w.failureMayGoOn});
    EXPECT_FALSE(w.run.reportingLogFailure);
}

TEST(CheckLogResult, ModeOneCancelAsksToQuitAndGoesOnWhenDeclined) {
    FailingLog w;
    w.toolkit.results["AddActionNote"] = 1;
    w.dialogue.answers = {kAnswerCancel, kAnswerNo};
    EXPECT_EQ(w.Ends([&] { AddLogActionNote(w.run, "note"); }), std::nullopt);
    EXPECT_EQ(w.dialogue.shown, (std::vector<Shown>{w.failureMayGoOn, w.confirm4}));
    EXPECT_FALSE(w.run.reportingLogFailure);
}

TEST(CheckLogResult, ModeTwoEndsTheRunWithAbortWhenAccepted) {
    FailingLog w;
    w.toolkit.results["NewAction"] = 3;
    w.dialogue.answers = {kAnswerOk, kAnswerYes};
    EXPECT_EQ(w.Ends([&] { NewLogAction(w.run, "CreateDir", "\"C:\\A\""); }), kExitAbort);
    ASSERT_GE(w.dialogue.shown.size(), 2u);
    EXPECT_EQ(w.dialogue.shown[0], w.failure);
    EXPECT_EQ(w.dialogue.shown[1], w.confirm4);
}

TEST(CheckLogResult, AFailureWhileReportingOneEndsTheRunWithoutReportingAgain) {
    FailingLog w;
    w.run.g.RemovalProgram = "C:\\WINDOWS\\RWUNINST.EXE";
    w.run.g.RemovalLogFile = "C:\\WINDOWS\\SETUP.LOG";
    // Every logging call fails from now on, and the open action never closes.
    for (const char* routine : {"EnableLogging", "DisableLogging", "NewAction", "CommitAction", "AbortAction",
                                "LogError", "LogWarning", "LogNote", "AddActionNote"})
        w.toolkit.results[routine] = 9;
    w.toolkit.actionOpen = true;
    w.toolkit.abortCloses = false;
    w.dialogue.answers = {kAnswerCancel, kAnswerYes};
    EXPECT_EQ(w.Ends([&] { LogNoteLine(w.run, "note"); }), kExitFailure);
    EXPECT_EQ(w.dialogue.shown,
              (std::vector<Shown>{
                  w.failureMayGoOn,
                  w.confirm4,
                  w.failure,
                  {"Tamsel Writer Setup was not completed successfully.", 16, "Tamsel Writer Setup"},
                  {"Setup will now start the application removal utility to remove temporary installation files.", 64,
                   "Tamsel Writer Setup"},
              }));
    EXPECT_EQ(w.processes.started,
              std::vector<std::string>{"C:\\WINDOWS\\RWUNINST.EXE -n \"C:\\WINDOWS\\SETUP.LOG\" -e 1 -f -w  1234"});
}

}  // namespace
}  // namespace rigwell
