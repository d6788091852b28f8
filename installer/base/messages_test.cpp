#include "base/messages.h"

#include "base/run_error.h"
#include "rigwell_fakes.h"

#include <gtest/gtest.h>

namespace rigwell {
namespace {

using testing::EmptyTexts;
using testing::FakeDialogue;
using testing::FakeWorld;
using Shown = FakeDialogue::Shown;

struct FillCase {
    std::string text;
    Values values;
    std::string result;
};

TEST(FillPlaceholders, ReplacesThePlaceholdersOfTheTextInOnePass) {
    const FillCase cases[] = {
        {"Are you sure?", {}, "Are you sure?"},
        {"|1 Setup", {}, "|1 Setup"},
        {"|1 and |1 again", {"|1", "T"}, "T and T again"},
        {"case |1 and |1", {"|1", "x"}, "case x and x"},
        {"upper |A lower |a", {"|a", "v"}, "upper v lower v"},
        {"|1 then |2", {"|1", "one", "|2", "two"}, "one then two"},
        // An odd list: the unpaired placeholder takes the previous pair's value...
        {"|1 then |2", {"|1", "one", "|2"}, "one then one"},
        // ... or empty text when it is the only one.
        {"[|1]", {"|1"}, "[]"},
        // A value is put in as it is: a placeholder inside it stays, whatever pair comes later.
        {"|1", {"|1", "<|2>", "|2", "two"}, "<|2>"},
        {"|1 and |2", {"|1", "evil|2", "|2", "two"}, "evil|2 and two"},
        {"a |1 b |1", {"|1", "[|1]"}, "a [|1] b [|1]"},
        {"x|1y", {"|1", "|1|1"}, "x|1|1y"},
        {"x|ay", {"|A", "|a"}, "x|ay"},
        // A value and the text beside it never form the placeholder again.
        {"||11", {"|1", ""}, "|1"},
        {"||1", {"|1", "11||"}, "|11||"},
        {"||||||||||||||||1", {"|1", "11|"}, "|||||||||||||||11|"},
        // Where two placeholders start at one place, the earlier pair wins.
        {"|10", {"|1", "one", "|10", "ten"}, "one0"},
        {"|10", {"|10", "ten", "|1", "one"}, "ten"},
        // An empty placeholder matches nothing.
        {"ab", {"", "x"}, "ab"},
    };
    for (const auto& c : cases) EXPECT_EQ(FillPlaceholders(c.text, c.values), c.result) << c.text;
}

TEST(LoadResText, FillsTheTablesText) {
    FakeWorld w;
    EXPECT_EQ(LoadResText(w.run, 412, {"|1", "Tamsel Writer"}),
              "Tamsel Writer Setup was interrupted before your new software was fully installed.");
    EXPECT_EQ(LoadResText(w.run, 411), "Are you sure you want to Exit?");
    EXPECT_EQ(LoadResText(w.run, 505), "|1 Setup");
    // A name from SETUP.LST that holds the second placeholder is shown as it is.
    EXPECT_EQ(LoadResText(w.run, 470, {"|1", "evil|2.DLL", "|2", "Remote3"}),
              "Error: 'SETUP.LST' contains no information on how to register the remote component 'evil|2.DLL'.  "
              "This information should have been found in a 'Remote3' key in SETUP.LST");
    try {
        LoadResText(w.run, 408);
        ADD_FAILURE();
    } catch (const RunError& e) {
        EXPECT_EQ(e.Number(), kErrTextNotFound);
    }
}

TEST(InitResourceTexts, SetsTheMessageTitle) {
    FakeWorld w;
    EXPECT_EQ(w.Ends([&] { InitResourceTexts(w.run); }), std::nullopt);
    EXPECT_EQ(w.run.g.MessageTitle, "Setup Message");
    EXPECT_TRUE(w.dialogue.shown.empty());
}

TEST(InitResourceTexts, WithoutTheTableShowsTheLiteralTextAndFails) {
    FakeWorld w;
    EmptyTexts none;
    rigwell::Run run(Services{w.dialogue, w.screen, w.files, w.processes, w.system, w.profile, w.toolkit, none,
                                      w.registry, w.dde, w.rpc, w.versions});
    EXPECT_EQ(w.Ends([&] { InitResourceTexts(run); }), kExitFailure);
    EXPECT_EQ(w.dialogue.shown,
              (std::vector<Shown>{{"An error occurred while initializing string resources used by Setup.", 16, ""}}));
    EXPECT_TRUE(w.processes.started.empty());
}

TEST(PlainMessage, ShowsTheDefaultPointerAndPutsTheOldOneBack) {
    FakeWorld w;
    w.screen.pointer = kPointerHourglass;
    int16_t during = -1;
    w.dialogue.onShow = [&](const Shown&) { during = w.screen.pointer; };
    w.dialogue.answers = {kAnswerNo};
    EXPECT_EQ(PlainMessage(w.run, "text", 36, "title"), kAnswerNo);
    EXPECT_EQ(during, kPointerDefault);
    EXPECT_EQ(w.screen.pointer, kPointerHourglass);
    EXPECT_EQ(w.dialogue.shown, (std::vector<Shown>{{"text", 36, "title"}}));
    EXPECT_TRUE(w.toolkit.calls.empty());
}

TEST(SetupMessage, LogsTheTextAndTheAnswer) {
    const std::pair<int16_t, const char*> answers[] = {{1, "OK"},    {2, "Cancel"}, {3, "Abort"},    {4, "Retry"},
                                                       {5, "Ignore"}, {6, "Yes"},   {7, "No"},       {0, "(Unknown)"},
                                                       {8, "(Unknown)"}};
    for (const auto& [answer, name] : answers) {
        FakeWorld w;
        w.dialogue.answers = {answer};
        EXPECT_EQ(SetupMessage(w.run, "Are you sure you want to Exit?", 292, "T"), answer);
        EXPECT_EQ(w.toolkit.calls, (std::vector<std::string>{"LogError(ERROR:|DURING THIS ACTION:|"
                                                             "Are you sure you want to Exit?\n(User Responded with '" +
                                                             std::string(name) + "'))"}));
    }
}

TEST(SetupMessage, LogTypeTwoWritesAWarningLine) {
    FakeWorld w;
    w.dialogue.answers = {kAnswerYes, kAnswerOk, kAnswerOk};
    SetupWarningMessage(w.run, "w", 4, "T");
    SetupMessage(w.run, "e", 0, "T", kLogWarning);
    SetupMessage(w.run, "o", 0, "T", 3);
    EXPECT_EQ(w.toolkit.calls, (std::vector<std::string>{
                                   "LogWarning(WARNING:|DURING THIS ACTION:|w\n(User Responded with 'Yes'))",
                                   "LogWarning(WARNING:|DURING THIS ACTION:|e\n(User Responded with 'OK'))",
                                   "LogError(ERROR:|DURING THIS ACTION:|o\n(User Responded with 'OK'))",
                               }));
}

TEST(StatusWindow, ShowsItsTextAndUnloads) {
    FakeWorld w;
    ShowStatusMessage(w.run, "Setup is creating program icons...");
    ShowStatusMessage(w.run, "Setup is updating your system...");
    EXPECT_EQ(w.screen.statuses, (std::vector<std::string>{"Setup is creating program icons...",
                                                           "Setup is updating your system..."}));
    HideStatusMessage(w.run);
    EXPECT_EQ(w.screen.loaded.count(Form::frmMessage), 0u);
}

TEST(StatusWindow, CentresPictureAndLabel) {
    StatusLayout shortText = ArrangeStatus(480, 195);
    EXPECT_DOUBLE_EQ(shortText.interiorHeight, 960);
    EXPECT_DOUBLE_EQ(shortText.pictureTop, 240);
    EXPECT_DOUBLE_EQ(shortText.labelTop, 382.5);
    StatusLayout tall = ArrangeStatus(480, 1200);
    EXPECT_DOUBLE_EQ(tall.interiorHeight, 1440);
    EXPECT_DOUBLE_EQ(tall.pictureTop, 480);
    EXPECT_DOUBLE_EQ(tall.labelTop, 120);
}

// A run of the installer in the state that QuitSetup cleans up.
struct Quitting : FakeWorld {
    Quitting() {
        run.g.ProductTitle = "Tamsel Writer";
        run.g.AppTitle = "Tamsel Writer Setup";
        run.g.MessageTitle = "Setup Message";
        run.g.RemovalProgram = "C:\\WINDOWS\\RWUNINST.EXE";
        run.g.RemovalLogFile = "C:\\WINDOWS\\RWUNINST.LOG";
        toolkit.longPaths[run.g.RemovalLogFile] = "C:\\WINDOWS\\Setup Log.txt";
        screen.loaded[Form::frmRigwell];
        screen.loaded[Form::frmWelcome];
    }
    static constexpr const char* kInterrupted =
        "Tamsel Writer Setup was interrupted before your new software was fully installed.\n\n"
        "You can run Tamsel Writer Setup in its entirety at a later time to complete the installation.";
    static constexpr const char* kAnnounce =
        "Setup will now start the application removal utility to remove temporary installation files.";
    static std::string Removal(int mode) {
        return "C:\\WINDOWS\\RWUNINST.EXE -n \"C:\\WINDOWS\\Setup Log.txt\" -e " + std::to_string(mode) +
               " -f -w  1234";
    }
};

struct QuitCase {
    int16_t code;
    std::vector<int16_t> answers;
    std::vector<Shown> dialogue;
    std::optional<int16_t> exit;
    std::vector<std::string> started;
};

TEST(QuitSetup, DialogueAndEndOfEachCode) {
    const Shown confirm3{"Are you sure you want to Exit?", 292, "Tamsel Writer Setup"};
    const Shown confirm4{"Setup is not yet complete.\n\nIf you quit now, this product will not be correctly "
                         "installed.\n\nQuit the setup of this product?",
                         292, "Setup Message"};
    const Shown interrupted{Quitting::kInterrupted, 16, "Tamsel Writer Setup"};
    const Shown announce{Quitting::kAnnounce, 64, "Tamsel Writer Setup"};
    const QuitCase cases[] = {
        {3, {kAnswerNo}, {confirm3}, std::nullopt, {}},
        {3, {kAnswerYes}, {confirm3, interrupted, announce}, 3, {Quitting::Removal(3)}},
        {4, {kAnswerNo}, {confirm4}, std::nullopt, {}},
        {4, {kAnswerYes}, {confirm4, interrupted, announce}, 4, {Quitting::Removal(2)}},
        {5, {}, {{"Tamsel Writer Setup was not completed successfully.", 16, "Tamsel Writer Setup"}, announce}, 5,
         {Quitting::Removal(1)}},
        {6, {}, {{"Tamsel Writer Setup was completed successfully.", 0, "Tamsel Writer Setup"}}, 6, {}},
        {7, {}, {interrupted, announce}, 7, {Quitting::Removal(1)}},
    };
    for (const auto& c : cases) {
        Quitting w;
        w.dialogue.answers.assign(c.answers.begin(), c.answers.end());
        EXPECT_EQ(w.Ends([&] { QuitSetup(w.run, Form::frmWelcome, c.code); }), c.exit) << c.code;
        EXPECT_EQ(w.dialogue.shown, c.dialogue) << c.code;
        EXPECT_EQ(w.processes.started, c.started) << c.code;
        bool ended = c.exit.has_value();
        EXPECT_EQ(w.screen.loaded.count(Form::frmWelcome), ended ? 0u : 1u) << c.code;
        EXPECT_EQ(w.screen.loaded.count(Form::frmRigwell), ended ? 0u : 1u) << c.code;
        EXPECT_EQ(w.toolkit.CallsOf("DisableLogging").size(), ended ? 1u : 0u) << c.code;
    }
}

TEST(QuitSetup, ACompletedRunNamesTheFilesThatWereNotInstalled) {
    const std::string completed = "Tamsel Writer Setup was completed successfully.";
    std::vector<std::string> twelve;
    for (int i = 1; i <= 12; ++i) twelve.push_back("C:\\APP\\F" + std::to_string(i) + ".DLL");
    std::string tenOfThem;
    for (int i = 0; i < 10; ++i) tenOfThem += "\n" + twelve[static_cast<size_t>(i)];
    struct Case {
        std::vector<std::string> notInstalled;
        Shown shown;
    };
    const Case cases[] = {
        {{}, {completed, 0, "Tamsel Writer Setup"}},
        {{"C:\\APP\\A.DLL", "C:\\APP\\Docs\\B.TXT"},
         {completed + "\n\nThese files were not installed:\nC:\\APP\\A.DLL\nC:\\APP\\Docs\\B.TXT", 48,
          "Tamsel Writer Setup"}},
        {twelve, {completed + "\n\nThese files were not installed:" + tenOfThem + "\nand 2 more", 48, "Tamsel Writer Setup"}},
    };
    for (const auto& c : cases) {
        Quitting w;
        w.run.notInstalled = c.notInstalled;
        EXPECT_EQ(w.Ends([&] { QuitSetup(w.run, Form::frmRigwell, kExitSuccess); }), kExitSuccess);
        EXPECT_EQ(w.dialogue.shown, std::vector<Shown>{c.shown}) << c.notInstalled.size();
        EXPECT_TRUE(w.processes.started.empty());
    }
}

TEST(QuitSetup, ConfirmationAndFinalMessageAreLoggedAsTheirPartsSay) {
    auto warning = [](const std::string& text, const char* answer) {
        return "LogWarning(WARNING:|DURING THIS ACTION:|" + text + "\n(User Responded with '" + answer + "'))";
    };
    const std::string exit = "Are you sure you want to Exit?";
    const std::string quit = "Setup is not yet complete.\n\nIf you quit now, this product will not be correctly "
                             "installed.\n\nQuit the setup of this product?";
    const std::string interrupted = warning(Quitting::kInterrupted, "OK");
    const struct {
        int16_t code;
        int16_t answer;
        std::vector<std::string> warnings;
    } cases[] = {
        {3, kAnswerYes, {warning(exit, "Yes"), interrupted}},
        {3, kAnswerNo, {warning(exit, "No")}},
        {4, kAnswerYes, {warning(quit, "Yes"), interrupted}},
        {4, kAnswerNo, {warning(quit, "No")}},
    };
    for (const auto& c : cases) {
        Quitting w;
        w.dialogue.answers = {c.answer};
        w.Ends([&] { QuitSetup(w.run, Form::frmWelcome, c.code); });
        EXPECT_EQ(w.toolkit.CallsOf("LogWarning"), c.warnings) << c.code << " " << c.answer;
        EXPECT_TRUE(w.toolkit.CallsOf("LogError").empty()) << c.code << " " << c.answer;
    }

    Quitting failed;
    failed.Ends([&] { QuitSetup(failed.run, Form::frmRigwell, 5); });
    EXPECT_EQ(failed.toolkit.CallsOf("LogError"),
              (std::vector<std::string>{"LogError(ERROR:|DURING THIS ACTION:|Tamsel Writer Setup was not completed "
                                        "successfully.\n(User Responded with 'OK'))"}));
}

TEST(QuitSetup, DecliningLeavesEverythingAsItWas) {
    Quitting w;
    w.toolkit.actionOpen = true;
    w.run.leftovers.TempCopy = "C:\\APP\\VER1.TMP";
    w.files.files = {"C:\\APP\\VER1.TMP"};
    w.dialogue.answers = {kAnswerNo};
    EXPECT_EQ(w.Ends([&] { QuitSetup(w.run, Form::frmWelcome, 3); }), std::nullopt);
    EXPECT_TRUE(w.toolkit.actionOpen);
    EXPECT_TRUE(w.toolkit.CallsOf("AbortAction").empty());
    EXPECT_TRUE(w.files.deleted.empty());
    EXPECT_TRUE(w.screen.unloaded.empty());
}

TEST(QuitSetup, AbortsOpenActionsAndRemovesTheCopyPassLeftovers) {
    Quitting w;
    w.toolkit.actionOpen = true;
    w.run.leftovers.TempCopy = "C:\\APP\\VER1.TMP";
    w.files.files = {"C:\\APP\\VER1.TMP", "C:\\TEMP\\RWSPLIT.TMP"};
    w.files.open[3] = "C:\\TEMP\\RWSPLIT.TMP";
    w.files.open[4] = "A:\\PART2";  // a piece being read
    w.run.leftovers.SplitFile = "C:\\TEMP\\RWSPLIT.TMP";
    EXPECT_EQ(w.Ends([&] { QuitSetup(w.run, Form::frmRigwell, 5); }), 5);
    EXPECT_FALSE(w.toolkit.actionOpen);
    EXPECT_EQ(w.toolkit.CallsOf("AbortAction").size(), 1u);
    EXPECT_TRUE(w.files.open.empty());
    EXPECT_EQ(w.files.deleted, (std::vector<std::string>{"C:\\APP\\VER1.TMP", "C:\\TEMP\\RWSPLIT.TMP"}));
    // The log is closed after the last logged box and before the removal utility starts.
    auto& calls = w.toolkit.calls;
    auto disable = std::find(calls.begin(), calls.end(), "DisableLogging()");
    ASSERT_NE(disable, calls.end());
    EXPECT_TRUE(std::none_of(disable, calls.end(), [](const std::string& c) { return c.rfind("Log", 0) == 0; }));
}

TEST(QuitSetup, AnActionThatWillNotAbortDoesNotHoldTheEnd) {
    Quitting w;
    w.toolkit.actionOpen = true;
    w.toolkit.abortCloses = false;
    EXPECT_EQ(w.Ends([&] { QuitSetup(w.run, Form::frmRigwell, 5); }), 5);
}

TEST(QuitSetup, UnloadsTheGivenFormButNeverTheBackdropEarly) {
    Quitting w;
    w.Ends([&] { QuitSetup(w.run, Form::frmWelcome, 5); });
    EXPECT_EQ(w.screen.unloaded, (std::vector<Form>{Form::frmWelcome, Form::frmRigwell}));

    Quitting fromBackdrop;
    fromBackdrop.Ends([&] { QuitSetup(fromBackdrop.run, Form::frmRigwell, 5); });
    EXPECT_EQ(fromBackdrop.screen.unloaded, (std::vector<Form>{Form::frmRigwell}));

    // A form that was never loaded is simply not unloaded.
    Quitting fromCopy;
    EXPECT_EQ(fromCopy.Ends([&] { QuitSetup(fromCopy.run, Form::frmCopy, 5); }), 5);
    EXPECT_EQ(fromCopy.screen.unloaded, (std::vector<Form>{Form::frmRigwell}));
    Quitting copying;
    copying.screen.ShowCopy();
    EXPECT_EQ(copying.Ends([&] { QuitSetup(copying.run, Form::frmCopy, 5); }), 5);
    EXPECT_EQ(copying.screen.unloaded, (std::vector<Form>{Form::frmCopy, Form::frmRigwell}));
}

TEST(QuitSetup, TheStatusWindowIsGoneBeforeTheFinalMessage) {
    for (Form form : {Form::frmRigwell, Form::frmMessage, Form::frmWelcome}) {
        Quitting w;
        ShowStatusMessage(w.run, "Setup is checking for necessary disk space...");
        std::vector<bool> statusShown;
        w.dialogue.onShow = [&](const Shown&) { statusShown.push_back(w.screen.loaded.count(Form::frmMessage) > 0); };
        EXPECT_EQ(w.Ends([&] { QuitSetup(w.run, form, 5); }), 5);
        EXPECT_EQ(statusShown, (std::vector<bool>{false, false})) << static_cast<int>(form);
    }
    // Declining to leave leaves it shown.
    Quitting declined;
    ShowStatusMessage(declined.run, "Setup is updating your system...");
    declined.dialogue.answers = {kAnswerNo};
    EXPECT_EQ(declined.Ends([&] { QuitSetup(declined.run, Form::frmRigwell, 4); }), std::nullopt);
    EXPECT_EQ(declined.screen.loaded.count(Form::frmMessage), 1u);
}

TEST(QuitSetup, StartsNoRemovalUtilityWhenNoneWasNamed) {
    Quitting w;
    w.run.g.RemovalProgram = "";
    EXPECT_EQ(w.Ends([&] { QuitSetup(w.run, Form::frmRigwell, 5); }), 5);
    EXPECT_EQ(w.dialogue.shown.size(), 1u);
    EXPECT_TRUE(w.processes.started.empty());
}

TEST(QuitSetup, ReportsARemovalUtilityThatCannotStart) {
    Quitting w;
    w.processes.startFails = true;
    EXPECT_EQ(w.Ends([&] { QuitSetup(w.run, Form::frmRigwell, 5); }), 5);
    ASSERT_EQ(w.dialogue.shown.size(), 3u);
    EXPECT_EQ(w.dialogue.shown[2],
              (Shown{"The system cannot find the file specified.\n\nError attempting to run the application removal "
                     "program to remove temporary installation files.",
                     48, "Tamsel Writer Setup"}));

    // A log whose long path cannot be made: the command cannot be built, the same report.
    Quitting noLog;
    noLog.toolkit.longPaths[noLog.run.g.RemovalLogFile] = "";
    EXPECT_EQ(noLog.Ends([&] { QuitSetup(noLog.run, Form::frmRigwell, 5); }), 5);
    ASSERT_EQ(noLog.dialogue.shown.size(), 3u);
    EXPECT_EQ(noLog.dialogue.shown[2].text.substr(0, 16), "File not found\n\n");
    EXPECT_TRUE(noLog.processes.started.empty());
}

TEST(QuitSetup, TheAnswerCountsEvenWhenTheLibraryCannotLogIt) {
    struct Case {
        int16_t code;
        int16_t answer;
        std::optional<int16_t> exit;
    };
    const Case cases[] = {
        {3, kAnswerNo, std::nullopt}, {4, kAnswerNo, std::nullopt}, {3, kAnswerYes, 3}, {4, kAnswerYes, 4}};
    for (const auto& c : cases) {
        Quitting w;
        w.toolkit.libraryMissing = true;
        w.dialogue.answers = {c.answer};
        EXPECT_EQ(w.Ends([&] { QuitSetup(w.run, Form::frmWelcome, c.code); }), c.exit) << c.code;
        if (c.exit) {
            // The end goes on past every step the library fails.
            ASSERT_GE(w.dialogue.shown.size(), 2u) << c.code;
            EXPECT_EQ(w.dialogue.shown[1].text, Quitting::kInterrupted) << c.code;
        } else {
            EXPECT_EQ(w.dialogue.shown.size(), 1u) << c.code;
            EXPECT_EQ(w.screen.loaded.count(Form::frmWelcome), 1u) << c.code;
        }
    }
}

}  // namespace
}  // namespace rigwell
