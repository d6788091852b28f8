/*
 * Checks what RunBoardProgram hands to the starter for the menu items and what it asks the
 * operator first. A recording starter and a fake dialogue stand in for processes and message
 * boxes, so no program is launched.
 */
#include "editing/run_menu.h"

#include "postvane_fakes.h"

#include <gtest/gtest.h>

#include <vector>

namespace postvane {
namespace {

// Records the path even when told to fail, which tells a failed start from one never tried.
struct RecordingStarter : ProgramStarter {
    std::vector<std::string> started;
    bool works = true;
    bool Start(const std::string& program) override {
        started.push_back(program);
        return works;
    }
};

TEST(RunBoardProgram, EachItemStartsItsProgramFromTheBoardFolder) {
    // A nullptr marks a separator, which must start nothing. Item 10 is absent because it asks
    // first and has its own test.
    const std::vector<std::pair<int, const char*>> items = {
        {0, "C:\\Wc5\\WcServer.exe"}, {1, "C:\\Wc5\\WcOnline.exe"}, {2, "C:\\Wc5\\WcNode.exe"},
        {3, "C:\\Wc5\\WcLocal.exe"},  {4, nullptr},                 {5, "C:\\Wc5\\WcConfig.exe"},
        {6, "C:\\Wc5\\WcMenu.exe"},   {7, "C:\\Wc5\\WcFile.exe"},   {8, "C:\\Wc5\\WcDraw.exe"},
        {9, nullptr},
    };
    for (auto [index, program] : items) {
        RecordingStarter starter;
        testing::FakeDialogue dialogue;
        RunBoardProgram(index, "C:\\Wc5", dialogue, starter);
        EXPECT_EQ(starter.started, program ? std::vector<std::string>{program} : std::vector<std::string>{}) << index;
        EXPECT_TRUE(dialogue.shown.empty()) << index;
    }
}

TEST(RunBoardProgram, WcRepairAsksFirstAndStartsOnlyOnYes) {
    // 36 is kIconQuestion | kYesNo written as a number, so a change to either constant shows up
    // here.
    const testing::FakeDialogue::Shown ask{
        "WcServer must be down to run WcRepair.\rAre you sure you want to run WcRepair?", "WcRepair", 36};
    for (auto [answer, started] : {std::pair{kAnswerNo, false}, std::pair{kAnswerYes, true}}) {
        RecordingStarter starter;
        testing::FakeDialogue dialogue;
        dialogue.answers = {answer};
        RunBoardProgram(kWcRepairItem, "C:\\Wc5", dialogue, starter);
        EXPECT_EQ(dialogue.shown, std::vector{ask});
        EXPECT_EQ(starter.started, started ? std::vector<std::string>{"C:\\Wc5\\WcRepair.exe"} : std::vector<std::string>{});
    }
}

TEST(RunBoardProgram, NoFolderNamesTheRootAndAFailedStartSaysNothing) {
    RecordingStarter starter;
    starter.works = false;
    testing::FakeDialogue dialogue;
    // The backslash is added even to an empty folder, giving a path from the root of the current
    // drive.
    RunBoardProgram(1, "", dialogue, starter);
    EXPECT_EQ(starter.started, std::vector<std::string>{"\\WcOnline.exe"});
    EXPECT_TRUE(dialogue.shown.empty());
}

}  // namespace
}  // namespace postvane
