// Postvane's windows with the screen at 96, 144 and 168 dots per inch: each is its layout made
// larger by the screen's resolution, shows every text whole in fonts of the same size on the
// screen, and is taken as a picture (e2e-shots/postvane-<window>-<dpi>dpi.png).
#include "editing_scenario.h"

#include "editing/find.h"
#include "editing/help_menu.h"

#include <windows.h>

#include <initializer_list>
#include <string>

namespace postvane::e2e_test {
namespace {

class Resolution : public EditingScenario, public ::testing::WithParamInterface<int> {
protected:
    int At(int layout) const { return AtDpi(GetParam(), layout); }
    std::string ShotName(const char* window) const {
        return std::string("postvane-") + window + "-" + std::to_string(GetParam()) + "dpi";
    }

    // The window's client area is its layout's size, none of these elements cuts its text off,
    // and the window is taken as a picture.
    void ExpectWhole(HWND window, const char* name, SIZE layout, std::initializer_list<int> ids) {
        ASSERT_TRUE(window) << name;
        // In front, so that the pictures taken of its elements are theirs.
        ASSERT_TRUE(e2e::Activate(window)) << name;
        ASSERT_TRUE(e2e::Settle(window)) << name;
        RECT client = e2e::ClientSize(window);
        EXPECT_EQ(client.right, At(layout.cx)) << name;
        EXPECT_EQ(client.bottom, At(layout.cy)) << name;
        for (int id : ids) {
            HWND element = e2e::ControlById(window, id);
            ASSERT_TRUE(element) << name << " " << id;
            EXPECT_FALSE(e2e::TextClipped(element)) << name << " " << id << " \"" << e2e::Text(element) << "\"";
        }
        ShotOf(window, ShotName(name));
    }
    HWND OpenFrom(HWND owner, int button, const char* caption, const char* className) {
        e2e::Click(e2e::ControlById(owner, button));
        return WaitDialog(caption, className);
    }
    void CloseWith(HWND window, int button) {
        e2e::Click(e2e::ControlById(window, button));
        EXPECT_TRUE(e2e::WaitGone(window));
    }
};

TEST_P(Resolution, EveryWindowShowsItsTextsWhole) {
    StoreLogon();
    ASSERT_TRUE(StartAtDpi(GetParam()));
    Write("Meeting on Friday", std::string(72, 'M') + "\r\nThe body holds 72 characters a line.");
    ExpectWhole(main, "main-window", {605, 384},
                {ctl::kLabel, ChkBox(0), ChkBox(1), ctl::kCmd + 0, ctl::kCmd + 1});
    Shot(ShotName("screen"));

    e2e::Command(main, cmd::mnu_Setup);
    HWND setup = WaitDialog("Postvane Setup", setup_scr::kClassName);
    ExpectWhole(setup, "setup", {421, 229},
                {setup_scr::kSetupLabel + 0, setup_scr::kSetupLabel + 1, setup_scr::kSetupLabel + 2, setup_scr::kCmd2,
                 IDOK, IDCANCEL});
    HWND folders = OpenFrom(setup, setup_scr::kCmd2, "Browse Folders", picker::kClassName);
    ExpectWhole(folders, "folder-picker", {364, 242}, {picker::kLabel + 1, IDOK, IDCANCEL});
    CloseWith(folders, IDCANCEL);
    CloseWith(setup, IDCANCEL);

    e2e::Command(main, cmd::mnu_Pref);
    HWND prefs = WaitDialog("Preferences...", pref_scr::kClassName);
    ExpectWhole(prefs, "preferences", {393, 188}, {pref_scr::kChkBox, pref_scr::kCmd2, IDOK, IDCANCEL});
    CloseWith(prefs, IDCANCEL);

    HWND files = OpenFrom(main, ctl::kCmd + 1, "Browse Files", picker::kClassName);
    ExpectWhole(files, "file-picker", {433, 248}, {picker::kLabel + 0, picker::kLabel + 1, IDOK, IDCANCEL});
    CloseWith(files, IDCANCEL);

    e2e::Command(main, cmd::mnu_EditCmds + 7);
    HWND find = WaitDialog("Find", "PostvaneFind");
    using namespace find_ctl;
    ExpectWhole(find, "find", {414, 92},
                {kLabel1, kOptDirection + 0, kOptDirection + 1, kChkCase, kCmdFind, kCmdCancel});
    CloseWith(find, kCmdCancel);

    // The OK button has the focus, whose frame grows with the button: it is looked at in the picture.
    e2e::Command(main, cmd::mnu_About);
    HWND about = e2e::WaitWindow("About...", app.Id());
    ExpectWhole(about, "about-box", {385, 230}, {about_ctl::kLabel + 2, about_ctl::kLabel + 10, about_ctl::kLabel + 9});
    CloseWith(about, about_ctl::kCmd0);

    e2e::Command(main, cmd::mnu_SingleUser);
    HWND prompt = WaitPrompt("Send Message to a Single User");
    ExpectWhole(prompt, "prompt", {370, 128}, {IDOK, IDCANCEL});
    CloseWith(prompt, IDCANCEL);
}

// The body's font is as wide for its characters as the layout is large: 72 of them make one
// line, all of it in sight, and the 73rd begins the next; the subject shows its 37 whole.
TEST_P(Resolution, TheBodyShowsSeventyTwoCharactersALineAndTheSubjectThirtySeven) {
    StoreLogon();
    ASSERT_TRUE(StartAtDpi(GetParam()));
    auto inSight = [](HWND box, int characters) {
        const LRESULT last = SendMessageA(box, EM_POSFROMCHAR, static_cast<WPARAM>(characters - 1), 0);
        const LRESULT first = SendMessageA(box, EM_POSFROMCHAR, 0, 0);
        const int cell = (static_cast<short>(LOWORD(last)) - static_cast<short>(LOWORD(first))) / (characters - 1);
        return static_cast<short>(LOWORD(last)) + cell <= e2e::ClientSize(box).right;
    };
    HWND body = Element(TextBox(3));
    e2e::SetText(body, std::string(72, 'W'));
    EXPECT_EQ(SendMessageA(body, EM_GETLINECOUNT, 0, 0), 1);
    EXPECT_TRUE(inSight(body, 72));
    const LRESULT cell = (LOWORD(SendMessageA(body, EM_POSFROMCHAR, 71, 0)) - LOWORD(SendMessageA(body, EM_POSFROMCHAR, 0, 0))) / 71;
    EXPECT_EQ(cell, At(8));
    e2e::SetText(body, std::string(73, 'W'));
    EXPECT_EQ(SendMessageA(body, EM_GETLINECOUNT, 0, 0), 2);

    HWND subject = Element(TextBox(1));
    e2e::SetText(subject, std::string(37, 'W'));
    EXPECT_TRUE(inSight(subject, 37));
}

INSTANTIATE_TEST_SUITE_P(Dpi, Resolution, ::testing::Values(96, 144, 168),
                         [](const auto& p) { return std::to_string(p.param) + "dpi"; });

}  // namespace
}  // namespace postvane::e2e_test
