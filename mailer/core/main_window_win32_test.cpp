// The real main window, created hidden in the test process: its system menu, Run menu and
// colour ticks as the system reports them.
#include "core/main_window_win32.h"

#include "base/commands.h"
#include "postvane_fakes.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace postvane {
namespace {

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(window.Create()); }

    testing::FakeSettingsBackend store;
    MailerSettings settings;
    testing::FakeDialogue dialogue;
    MainWindow window{store, settings, dialogue};
};

TEST_F(MainWindowTest, SystemMenuOffersNoClose) {
    HMENU system = GetSystemMenu(window.hwnd(), FALSE);
    EXPECT_EQ(GetMenuState(system, SC_CLOSE, MF_BYCOMMAND), static_cast<UINT>(-1));
    // The standard items stay; only Close and the separator above it went (Wine adds items of
    // its own after them).
    const UINT kept[] = {SC_RESTORE, SC_MOVE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(GetMenuItemID(system, i), kept[i]) << i;
    EXPECT_NE(GetMenuItemID(system, 5), static_cast<UINT>(SC_CLOSE));
}

TEST_F(MainWindowTest, RunMenuStartsHiddenAndComesAndGoesAtItsPlace) {
    HMENU bar = window.Menu();
    EXPECT_EQ(GetMenuItemCount(bar), 4);
    window.ShowRunMenu(true);
    ASSERT_EQ(GetMenuItemCount(bar), 5);
    char caption[32] = {};
    GetMenuStringA(bar, 2, caption, sizeof caption, MF_BYPOSITION);
    EXPECT_STREQ(caption, "&Run");
    EXPECT_EQ(GetMenuItemID(GetSubMenu(bar, 2), 10), static_cast<UINT>(cmd::mnu_Run_Item + 10));
    window.ShowRunMenu(true);
    EXPECT_EQ(GetMenuItemCount(bar), 5);
    window.ShowRunMenu(false);
    EXPECT_EQ(GetMenuItemCount(bar), 4);
    GetMenuStringA(bar, 2, caption, sizeof caption, MF_BYPOSITION);
    EXPECT_STREQ(caption, "&Options");
}

TEST_F(MainWindowTest, ChoosingASchemeTicksOnlyItsItem) {
    for (int chosen = 0; chosen < 4; ++chosen) {
        ChooseColorScheme(chosen, window, store);
        for (int i = 0; i < 4; ++i) {
            UINT state = GetMenuState(window.Menu(), static_cast<UINT>(cmd::mnu_Color + i), MF_BYCOMMAND);
            EXPECT_EQ((state & MF_CHECKED) != 0, i == chosen) << chosen << " " << i;
        }
    }
}

}  // namespace
}  // namespace postvane
