/*
 * Checks start-up against a fake store, a fake dialogue and a window that only records its calls.
 * Each test fills the store first, runs FinishStartup and then compares the recorded calls, whose
 * order is part of what is checked. LoadSettings and ChooseColorScheme run for real, so the stored
 * values are tested along with the calls.
 */
#include "core/startup.h"

#include "postvane_fakes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace postvane {
namespace {

using testing::FakeDialogue;
using testing::FakeSettingsBackend;

// Records what start-up does to the window, in order.
struct RecordingWindow : StartupWindow {
    std::vector<std::string> calls;
    void OpenSetupDialog() override { calls.push_back("setup"); }
    void ShowRunMenu(bool shown) override { calls.push_back(shown ? "run menu shown" : "run menu hidden"); }
    void FocusSubject() override { calls.push_back("focus subject"); }
    void ShowBodyColors(const ColorScheme& scheme) override { calls.push_back(std::string("colors ") + scheme.digit); }
    void TickColorItem(int index) override { calls.push_back("tick " + std::to_string(index)); }
};

class Startup : public ::testing::Test {
protected:
    void Run() { FinishStartup(store, settings, dialogue, window); }
    FakeSettingsBackend store;
    MailerSettings settings;
    FakeDialogue dialogue;
    RecordingWindow window;
};

TEST_F(Startup, FirstRunRemindsTwiceThenOpensSetup) {
    Run();
    const std::vector<FakeDialogue::Shown> expected = {
        {"Make sure you move Postvane.wcx to your Wc5 Home Folder before mailing the first time.", "Remember", 64},
        {"You must complete the setup before running Postvane", "Remember", 64}};
    EXPECT_EQ(dialogue.shown, expected);
    // With nothing stored the colours come out as scheme 0 and the Run menu stays hidden. Setup
    // comes before both, as it is modal and the rest waits for it.
    const std::vector<std::string> calls = {"setup", "colors 0", "tick 0", "run menu hidden", "focus subject"};
    EXPECT_EQ(window.calls, calls);
    // Applying a scheme also writes it, so the first start leaves "0" in a store that had no such
    // value.
    EXPECT_EQ(ReadSetting(store, "Preferences", "Colors", "absent"), "0");
}

TEST_F(Startup, AnyOneLogonSettingSkipsTheFirstRun) {
    // Each round has its own store with a single value in it, so each of the three is shown to be
    // enough by itself.
    for (const char* key : {"Default Login Name", "Default Login Password", "WcPath"}) {
        FakeSettingsBackend one;
        WriteSetting(one, "Settings", key, "x");
        FakeDialogue quiet;
        RecordingWindow w;
        FinishStartup(one, settings, quiet, w);
        EXPECT_TRUE(quiet.shown.empty()) << key;
        // Setup would be the first recorded call, so a list that begins with the colours shows
        // that it was not opened.
        EXPECT_EQ(w.calls.front(), "colors 0") << key;
    }
}

TEST_F(Startup, AppliesTheStoredSchemeAndRunMenu) {
    WriteSetting(store, "Settings", "WcPath", "C:\\WC5");
    WriteSetting(store, "Preferences", "Colors", "3");
    WriteSetting(store, "Preferences", "View Run Menu", "True");
    Run();
    const std::vector<std::string> calls = {"colors 3", "tick 3", "run menu shown", "focus subject"};
    EXPECT_EQ(window.calls, calls);
    EXPECT_EQ(settings.WcPath, "C:\\WC5");
}

// 7 is above the highest scheme, 3, so no colour or tick call is recorded. "yes" is not exactly
// "True", so the menu is hidden.
TEST_F(Startup, AnUnknownSchemeAppliesNothingAndAnUnknownRunMenuValueHidesIt) {
    WriteSetting(store, "Settings", "WcPath", "C:\\WC5");
    WriteSetting(store, "Preferences", "Colors", "7");
    WriteSetting(store, "Preferences", "View Run Menu", "yes");
    Run();
    const std::vector<std::string> calls = {"run menu hidden", "focus subject"};
    EXPECT_EQ(window.calls, calls);
    // The unknown value stays in the store, because only ChooseColorScheme writes it and that was
    // skipped.
    EXPECT_EQ(ReadSetting(store, "Preferences", "Colors", ""), "7");
}

}  // namespace
}  // namespace postvane
