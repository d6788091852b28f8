// The real main window, created hidden in the test process: its system menu, Run menu and
// colour ticks as the system reports them, a failure inside one of its dialogs, and a send
// command that arrives while a send waits.
#include "core/main_window_win32.h"

#include "base/commands.h"
#include "postvane_fakes.h"
#include "settings/dialog_ids.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace postvane {
namespace {

struct NoRunner : ProcessRunner {
    unsigned long RunAndWait(const std::string&, int, const std::string&) override { return 0; }
};

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(window.Create()); }

    testing::FakeSettingsBackend store;
    MailerSettings settings;
    testing::FakeDialogue dialogue;
    NoRunner runner;
    UserJobFolder jobFiles;
    MainWindow window{store, settings, dialogue, runner, jobFiles};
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

namespace fs = std::filesystem;

// A folder of its own for the job files.
class ScratchFolder {
public:
    ScratchFolder() {
        path_ = fs::temp_directory_path() / ("postvane window test " + std::to_string(GetCurrentProcessId()));
        fs::create_directories(path_);
    }
    ~ScratchFolder() { fs::remove_all(path_); }
    bool Has(const char* name) const { return fs::exists(path_ / name); }
    void Write(const char* name) const { std::ofstream(path_ / name) << "left by a send\r\n"; }
    std::string Path() const { return path_.string(); }

private:
    fs::path path_;
};

// A store whose writes fail with what is not a run-time error of ours at all.
struct BrokenStore : testing::FakeSettingsBackend {
    void Put(const std::string&, const std::string&, const std::string&) override {
        throw std::out_of_range("the store's index is out of range");
    }
};

// Presses Save in the Setup dialog as soon as it is open, from inside the dialog's own loop.
void CALLBACK PressSave(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND setup = FindWindowA(setup_scr::kClassName, nullptr);
    if (!setup) return;
    KillTimer(nullptr, timer);
    PostMessageA(setup, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
}

TEST(MainWindowFailure, AFailureInsideADialogIsReportedAndEndsTheProgramAsExitDoes) {
    ScratchFolder folder;
    folder.Write("Temp.cfg");
    folder.Write("Temp.msg");
    BrokenStore store;
    store.values[{"Settings", "Default Login Name"}] = "Sysop";
    store.values[{"Settings", "Default Login Password"}] = "SECRET";
    store.values[{"Settings", "WcPath"}] = "C:\\WC5";
    MailerSettings settings;
    testing::FakeDialogue dialogue;
    NoRunner runner;
    UserJobFolder jobFiles(folder.Path());
    MainWindow window(store, settings, dialogue, runner, jobFiles);

    int code = RunMainWindow(window, [&] {
        if (!window.Create()) return false;
        PostMessageA(window.hwnd(), WM_COMMAND, cmd::mnu_Setup, 0);
        SetTimer(nullptr, 0, 20, PressSave);
        return true;
    });

    EXPECT_EQ(code, 1);
    EXPECT_EQ(dialogue.shown, (std::vector<testing::FakeDialogue::Shown>{
                                  {"the store's index is out of range", "Error", kIconStop}}));
    EXPECT_EQ(window.hwnd(), nullptr);
    EXPECT_EQ(FindWindowA(setup_scr::kClassName, nullptr), nullptr);
    EXPECT_FALSE(folder.Has("Temp.cfg"));
    EXPECT_FALSE(folder.Has("Temp.msg"));
    MSG quit;
    EXPECT_TRUE(PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

// While it "waits", the window is sent the send commands again, by the menu and by the toolbar,
// and handles them, as it does while the real runner runs.
struct RunnerThatIsSentAgain : ProcessRunner {
    HWND window = nullptr;
    int started = 0;
    unsigned long RunAndWait(const std::string&, int, const std::string&) override {
        if (++started > 1) return 1;
        PostMessageA(window, WM_COMMAND, cmd::mnu_SingleUser, 0);
        PostMessageA(window, WM_COMMAND, MAKEWPARAM(ctl::kSEC, BN_CLICKED), reinterpret_cast<LPARAM>(window));
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
        return 1;
    }
};

TEST(MainWindowSend, ASecondSendWhileTheRunnerRunsStartsNothing) {
    ScratchFolder folder;
    testing::FakeSettingsBackend store;
    MailerSettings settings{"Sysop", "SECRET", "C:\\WC5", "", "0", "False"};
    testing::FakeDialogue dialogue;
    dialogue.replies = {"John Doe", "Jane Doe", "Sysops"};
    RunnerThatIsSentAgain runner;
    UserJobFolder jobFiles(folder.Path());
    MainWindow window(store, settings, dialogue, runner, jobFiles);
    ASSERT_TRUE(window.Create());
    runner.window = window.hwnd();
    SetWindowTextA(window.Item(ctl::TextBox(1)), "Board closed Sunday");
    SetWindowTextA(window.Item(ctl::TextBox(3)), "The board is down for repairs.");

    SendMessageA(window.hwnd(), WM_COMMAND, cmd::mnu_SingleUser, 0);

    EXPECT_EQ(runner.started, 1);
    using Shown = testing::FakeDialogue::Shown;
    EXPECT_EQ(dialogue.shown, (std::vector<Shown>{
                                  {"Enter a Users First and Last Name", "Send Message to a Single User",
                                   testing::FakeDialogue::kPrompt},
                                  {"Finished Sending Message", "Finished", kIconInformation}}));
    EXPECT_TRUE(folder.Has("Temp.cfg"));
}

}  // namespace
}  // namespace postvane
