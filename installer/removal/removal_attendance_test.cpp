#include "removal/removal_attendance.h"

#include "base/exit_codes.h"
#include "removal/removal.h"
#include "removal/removal_texts.h"
#include "removal/undo_plan.h"
#include "removal_fakes.h"

#include <gtest/gtest.h>

// GCC 12 warns falsely about joined strings at -O3 (its bug 105329).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wrestrict"
#endif

namespace rigwell::removal {
namespace {

using Strings = std::vector<std::string>;

struct Records : DiagnosticLog {
    Strings lines;
    void Write(const std::string& record) override { lines.push_back(record); }
};

const std::string kLog = "C:\\App\\RWUNINST.LOG";
const std::string kEntry = std::string(kUninstallKey) + "\\RWUNINST #1";

// An installation of one program and one shared library that nothing else uses, in the list
// of installed programs.
struct Installed : ::testing::Test {
    testing::FakeMachine machine;
    testing::FakeProgramManager dde;
    Records log;

    Installed() {
        machine.AddFile("C:\\App\\APP.EXE");
        machine.AddFile("C:\\Common\\S.DLL");
        machine.SetDword(kSharedDllsKey, "C:\\Common\\S.DLL", 1);
        machine.AddFile(kLog, "BEGIN\tC:\\TEMP\\RWSETUP.LOG\r\n"
                              "ACTION\tPrivateFile\t\"C:\\App\\APP.EXE\"\r\nCOMMIT\tPrivateFile\t\"C:\\App\\APP.EXE\"\r\n"
                              "ACTION\tSharedFile\t\"C:\\Common\\S.DLL\"\r\nCOMMIT\tSharedFile\t\"C:\\Common\\S.DLL\"\r\n"
                              "END\r\n");
        machine.SetString(kEntry, "DisplayName", "Tamsel");
        machine.SetString(kEntry, "UninstallString", "C:\\WINDOWS\\RWUNINST.EXE -n \"" + kLog + "\" ");
    }
};

TEST_F(Installed, AQuietRemovalShowsNothingKeepsTheSharedFileAndSaysSoInItsCodeAndLog) {
    UnattendedDialogue dialogue(QuietRemovalAnswer, log);
    RemovalScreenLog screen(nullptr, log);
    EXPECT_EQ(RunRemoval({machine, dde, screen, dialogue}, "-n \"" + kLog + "\" /quiet"), kRemovalSharedKept);

    EXPECT_FALSE(machine.HasFile("C:\\App\\APP.EXE"));
    EXPECT_TRUE(machine.HasFile("C:\\Common\\S.DLL"));
    EXPECT_FALSE(machine.HasValue(kSharedDllsKey, "C:\\Common\\S.DLL"));
    EXPECT_FALSE(machine.keys.count(kEntry));
    EXPECT_EQ(log.lines,
              (Strings{
                  "box \"Remove Tamsel\" [question; Yes No]: " + ConfirmText("Tamsel"),
                  "answer Yes (unattended: the removal was asked for)",
                  "progress Removing 'Tamsel' from your computer.",
                  "undo C:\\\\Common\\\\S.DLL",
                  "box \"Remove Shared File?\" [question; Yes No Yes-to-All No-to-All]: " +
                      OneLine(SharedFileText("C:\\Common\\S.DLL")),
                  "answer No (unattended: a shared file that no program is recorded as using is kept)",
                  "undo C:\\\\App\\\\APP.EXE",
                  "box \"Remove Tamsel\" [information; OK]: " + OneLine(SummaryText({"Tamsel", {}, {}, ""})),
                  "answer OK (unattended: a message is taken note of)",
              }));
}

TEST_F(Installed, AWatchedRemovalLogsTheUsersAnswersAndShowsItsWindows) {
    testing::FakeDialogue shownBoxes;
    LoggedDialogue dialogue(shownBoxes, log);
    testing::FakeRemovalScreen shownWindows;
    RemovalScreenLog screen(&shownWindows, log);
    shownBoxes.answers = {kAnswerYes};
    shownWindows.answers = {SharedAnswer::Yes};
    EXPECT_EQ(RunRemoval({machine, dde, screen, dialogue}, "-n \"" + kLog + "\""), kRemovalDone);

    EXPECT_FALSE(machine.HasFile("C:\\Common\\S.DLL"));
    EXPECT_EQ(shownWindows.shown, Strings{"Remove Tamsel | Removing 'Tamsel' from your computer."});
    EXPECT_EQ(shownBoxes.shown.size(), 2u);
    EXPECT_EQ(log.lines[1], "answer Yes (by the user)");
    EXPECT_EQ(log.lines[5], "answer Yes (by the user)");
}

// The window is repainted at most every 50 ms, but the log names every step: here the clock
// stands still, so only the first and the last file are painted.
TEST_F(Installed, EveryStepReachesTheLogThoughTheWindowSkipsSome) {
    std::string actions;
    for (const char* name : {"A", "B", "C", "D"}) {
        std::string path = "C:\\App\\" + std::string(name) + ".DAT";
        machine.AddFile(path);
        actions += "ACTION\tPrivateFile\t\"" + path + "\"\r\nCOMMIT\tPrivateFile\t\"" + path + "\"\r\n";
    }
    machine.AddFile(kLog, "BEGIN\tC:\\TEMP\\RWSETUP.LOG\r\n" + actions + "END\r\n");
    testing::FakeDialogue shownBoxes;
    LoggedDialogue dialogue(shownBoxes, log);
    testing::FakeRemovalScreen shownWindows;
    RemovalScreenLog screen(&shownWindows, log);
    shownBoxes.answers = {kAnswerYes};
    EXPECT_EQ(RunRemoval({machine, dde, screen, dialogue}, "-n \"" + kLog + "\""), kRemovalDone);

    EXPECT_EQ(shownWindows.painted, (Strings{"0/4 C:\\App\\D.DAT", "3/4 C:\\App\\A.DAT", "4/4 "}));
    Strings undone;
    for (const std::string& line : log.lines)
        if (line.starts_with("undo ")) undone.push_back(line);
    EXPECT_EQ(undone, (Strings{"undo C:\\\\App\\\\D.DAT", "undo C:\\\\App\\\\C.DAT", "undo C:\\\\App\\\\B.DAT",
                               "undo C:\\\\App\\\\A.DAT"}));
}

TEST(QuietRemovalAnswer, TheRemovalGoesOnAndEveryMessageIsTakenNoteOf) {
    EXPECT_EQ(QuietRemovalAnswer("Remove?", kStyleYesNo + kIconQuestion, "").answer, kAnswerYes);
    EXPECT_EQ(QuietRemovalAnswer("Cannot read.", kIconExclamation, "").answer, kAnswerOk);
}

}  // namespace
}  // namespace rigwell::removal
