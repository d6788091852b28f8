// The old shell's group and items through a real DDE conversation with Program Manager, which
// Wine's desktop process answers: its groups are folders of the Start menu's programs and its
// items shortcuts in them. Program Manager opens a window for each group shown; the tests
// close them again.
#include "system/program_group.h"

#include "driver.h"
#include "rigwell_win32_world.h"

#include <shlobj.h>

#include <gtest/gtest.h>

namespace rigwell {
namespace {

namespace fs = std::filesystem;
using testing::Win32World;
using Lines = std::vector<std::string>;

using e2e::ProgramsFolder;

// Waits a little for the windows Program Manager opens for the group, and closes them.
void CloseGroupWindows(const std::string& group) {
    for (int wait = 0; wait < 100 && !FindWindowA(nullptr, group.c_str()); ++wait) Sleep(20);
    for (int n = 0; n < 10; ++n) {
        HWND window = FindWindowA(nullptr, group.c_str());
        if (!window) return;
        SendMessageTimeoutA(window, WM_CLOSE, 0, 0, SMTO_ABORTIFHUNG, 2000, nullptr);
        for (int wait = 0; wait < 50 && IsWindow(window); ++wait) Sleep(20);
    }
}

Lines LinksIn(const fs::path& folder) {
    Lines names;
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(folder, ignored)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class OldShell : public ::testing::Test {
protected:
    OldShell() : world(Win32World::Toolkit::Fake) { world.toolkit.ntWithShell = 0; }
    void TearDown() override {
        CloseGroupWindows(group);
        std::error_code ignored;
        fs::remove_all(ProgramsFolder() / group, ignored);
    }
    Win32World world;
    std::string group = "Rigwell PM " + std::to_string(GetCurrentProcessId()) + " (Beta)";
};

TEST_F(OldShell, TheGroupAndItsItemsByProgramManager) {
    rigwell::Run& run = world.real;
    const std::string notepad = world.WindowsDir() + "notepad.exe";
    CreateProgramGroup(run, group, "RIGWELL.GRP");
    CreateProgramIcon(run, notepad, "", "Tamsel Notes, Plain");
    // The same caption again replaces the item.
    CreateProgramIcon(run, notepad, "", "Tamsel Notes, Plain");
    // An item with arguments is not made by this Program Manager; nothing says so, and its
    // action is committed as for any answer.
    CreateProgramIcon(run, "WINHELP.exe", "C:\\Program Files\\Tamsel\\Tamsel Writer.hlp", "Tamsel Writer Help");

    EXPECT_TRUE(fs::is_directory(ProgramsFolder() / group));
    EXPECT_EQ(LinksIn(ProgramsFolder() / group), Lines{"Tamsel Notes, Plain.lnk"});
    const std::string item = "NewAction(ProgManItem|\"" + group + "\", \"";
    EXPECT_EQ(world.toolkit.Actions(),
              (Lines{"NewAction(ProgManGroup|\"" + group + "\")", "CommitAction()", item + "Tamsel Notes, Plain\")",
                     "CommitAction()", item + "Tamsel Notes, Plain\")", "CommitAction()",
                     item + "Tamsel Writer Help\")", "CommitAction()"}));
    EXPECT_TRUE(world.dialogue.shown.empty());

    // Program Manager knows the group by its plain name.
    Win32DdeLink link;
    link.SetLinkTopic("PROGMAN|PROGMAN");
    link.OpenManualLink();
    Lines groups = SplitLines(link.LinkRequest("Groups"));
    link.CloseLink();
    EXPECT_NE(std::find(groups.begin(), groups.end(), group), groups.end());
}

TEST(DdeLink, WithoutAnAnswerEveryStepIsARunTimeError) {
    Win32DdeLink link;
    link.SetLinkTopic("RIGWELLNOBODY|NOTOPIC");
    auto number = [](auto step) {
        try {
            step();
        } catch (const RunError& e) {
            return e.Number();
        }
        return 0;
    };
    EXPECT_EQ(number([&] { link.OpenManualLink(); }), 282);
    EXPECT_EQ(number([&] { link.LinkExecute("[CreateGroup(X)]"); }), 293);
    EXPECT_EQ(number([&] { link.LinkRequest("Groups"); }), 293);
    link.CloseLink();

    link.SetLinkTopic("PROGMAN|PROGMAN");
    link.OpenManualLink();
    EXPECT_NE(number([&] { link.SetLinkTopic("PROGMAN|PROGMAN"); }), 0);
    EXPECT_EQ(number([&] { link.LinkExecute("[NoSuchCommand(X)]"); }), 285);
    link.CloseLink();
}

}  // namespace
}  // namespace rigwell
