// Postvane starts, remembers and ends: the main window, start-up and leaving.
#include "mail_scenario.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace postvane::e2e_test {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

using Startup = MailScenario;

// Stores no settings itself, so both reminders and then Setup must come up. Each box is awaited
// and answered before the next is looked for, which makes the order part of what is checked.
TEST_F(Startup, FirstStartRemindsTwiceInOrderThenTakesInput) {
    Start();
    auto first = e2e::WaitMessageBox(app.Id());
    // ASSERT instead of EXPECT, because the lines below dereference the box: a failed ASSERT
    // leaves the test at once.
    ASSERT_TRUE(first);
    EXPECT_EQ(first->caption, "Remember");
    EXPECT_EQ(first->text, "Make sure you move Postvane.wcx to your Wc5 Home Folder before mailing the first time.");
    EXPECT_EQ(first->icon, e2e::Icon::Information);
    EXPECT_EQ(first->buttons, std::vector<std::string>{"OK"});
    // The window is already shown behind the reminders.
    EXPECT_TRUE(e2e::FindTopWindow("Postvane", app.Id(), "PostvaneMainScr"));
    first->Press("OK");

    auto second = e2e::WaitMessageBox(app.Id());
    ASSERT_TRUE(second);
    EXPECT_EQ(second->caption, "Remember");
    EXPECT_EQ(second->text, "You must complete the setup before running Postvane");
    EXPECT_EQ(second->icon, e2e::Icon::Information);
    second->Press("OK");

    // Then the Setup dialog; once its three fields are filled, Cancel closes it.
    HWND setup = e2e::WaitWindow("Postvane Setup", app.Id());
    ASSERT_TRUE(setup);
    // Relies on the three text boxes having consecutive control ids that start at kSetupTextBox.
    // Any text will do, since only filled fields matter here.
    for (int i = 0; i < 3; ++i) e2e::Type(e2e::ControlById(setup, setup_scr::kSetupTextBox + i), "x");
    e2e::Click(e2e::ControlById(setup, IDCANCEL));
    ASSERT_TRUE(e2e::WaitGone(setup));

    ASSERT_TRUE(WaitMain());
    EXPECT_TRUE(e2e::NoMessageBox(main));
    EXPECT_EQ(FocusedId(), TextBox(1));
    // The default scheme was applied like a menu choice, so it was written back.
    EXPECT_EQ(Stored("Preferences", "Colors"), "0");
    Shot("postvane-main-window");
}

// Runs a second process from the same working folder while the first is up. Windows are told apart
// by process id, as both instances would use the same titles.
TEST_F(Startup, ASecondStartIsRefusedAndTheFirstGoesOn) {
    StoreLogon();
    Start();
    ASSERT_TRUE(WaitMain());
    auto second = e2e::Process::Start("\"" + kPostvane + "\"", work);
    auto box = e2e::WaitMessageBox(second.Id());
    ASSERT_TRUE(box);
    EXPECT_EQ(box->caption, "Error");
    // The leading space belongs to the expected text.
    EXPECT_EQ(box->text, " Postvane is already running!");
    EXPECT_EQ(box->icon, e2e::Icon::Stop);
    EXPECT_EQ(box->buttons, std::vector<std::string>{"OK"});
    // Nothing of the second instance is shown besides the message.
    EXPECT_FALSE(e2e::FindTopWindow("Postvane", second.Id()));
    box->Press("OK");
    // The second process must be gone before the first is checked, so that its ending is also
    // shown to leave the first one alone.
    EXPECT_TRUE(second.WaitExit());
    EXPECT_TRUE(app.Running());
    EXPECT_TRUE(e2e::Visible(main));
}

// Uses Store instead of StoreLogon so that this one value is all the test sets. It pins down that
// the login name alone decides whether the reminders appear.
TEST_F(Startup, OnlyTheLoginNameSetMeansNoReminders) {
    Store("Settings", "Default Login Name", "Sysop");
    Start();
    ASSERT_TRUE(WaitMain());
    EXPECT_TRUE(e2e::NoMessageBox(main));
}

// With the screen at 96 and at 144 dots per inch: the layout's pixels are those at 96,
// converted to the screen's resolution.
class StartupAtDpi : public MailScenario, public ::testing::WithParamInterface<int> {
protected:
    int At(int layout) const { return AtDpi(GetParam(), layout); }
};

TEST_P(StartupAtDpi, ElementsStandAtTheirPlacesWithTheirTexts) {
    StoreLogon();
    ASSERT_TRUE(StartAtDpi(GetParam()));
    EXPECT_EQ(e2e::Text(main), "Postvane");
    RECT client = e2e::ClientSize(main);
    EXPECT_EQ(client.right, At(605));
    EXPECT_EQ(client.bottom, At(384));
    struct Place {
        int id;
        RECT rect;
        const char* text;
        bool enabled;
    };
    const Place places[] = {
        {ctl::kPicture1, {0, 2, 605, 42}, "", true},
        {ctl::kLabel, {26, 63, 74, 82}, "Subject :", true},
        {TextBox(1), {89, 61, 402, 80}, "", true},
        {ChkBox(0), {417, 61, 484, 78}, " Private", true},
        {ctl::kCmd + 1, {11, 84, 86, 106}, "&Attachment", true},
        {ctl::kAttachLabel, {89, 86, 402, 105}, "", true},
        {ChkBox(1), {417, 86, 514, 103}, " Return Receipt", true},
        {ctl::kCmd + 0, {11, 110, 86, 132}, "&Conference", false},
        {TextBox(0), {89, 112, 402, 131}, "0", true},
        {TextBox(3), {3, 140, 601, 354}, "", true},
        {ctl::kStatusBar, {5, 360, 585, 378}, "", true},
    };
    for (const auto& p : places) {
        HWND element = Element(p.id);
        ASSERT_TRUE(element) << p.id;
        RECT r = e2e::ClientRectIn(element, main);
        const RECT at = AtDpi(GetParam(), p.rect);
        EXPECT_EQ(r.left, at.left) << p.id;
        EXPECT_EQ(r.top, at.top) << p.id;
        EXPECT_EQ(r.right, at.right) << p.id;
        EXPECT_EQ(r.bottom, at.bottom) << p.id;
        EXPECT_EQ(e2e::Text(element), p.text) << p.id;
        EXPECT_EQ(e2e::Enabled(element), p.enabled) << p.id;
    }
    // The five picture buttons in the strip, each 45x40: a picture keeps its size, its place is
    // converted.
    const int buttons[] = {ctl::kSU, ctl::kSEC, ctl::kLIST, ctl::kATT, ctl::kXbtn};
    const int lefts[] = {0, 44, 91, 136, 181};
    for (int i = 0; i < 5; ++i) {
        RECT r = e2e::ClientRectIn(Element(buttons[i]), main);
        EXPECT_EQ(r.left, At(lefts[i]));
        EXPECT_EQ(r.top, At(2));
        EXPECT_EQ(r.right - r.left, At(45));
        EXPECT_EQ(r.bottom - r.top, At(40));
    }
    // The window is centred on the screen.
    RECT outer;
    GetWindowRect(main, &outer);
    EXPECT_EQ(outer.left, (GetSystemMetrics(SM_CXSCREEN) - (outer.right - outer.left)) / 2);
    EXPECT_EQ(outer.top, (GetSystemMetrics(SM_CYSCREEN) - (outer.bottom - outer.top)) / 2);
}

// `image` made width x height, each pixel the mean of those it covers.
e2e::Image Shrunk(const e2e::Image& image, int width, int height) {
    e2e::Image out{width, height, std::vector<uint32_t>(static_cast<size_t>(width) * height)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int x0 = x * image.width / width, x1 = std::max(x0 + 1, (x + 1) * image.width / width);
            const int y0 = y * image.height / height, y1 = std::max(y0 + 1, (y + 1) * image.height / height);
            uint32_t sum[3] = {};
            for (int v = y0; v < y1; ++v)
                for (int u = x0; u < x1; ++u)
                    for (int c = 0; c < 3; ++c) sum[c] += (image.At(u, v) >> (8 * c)) & 0xFF;
            const uint32_t n = static_cast<uint32_t>((x1 - x0) * (y1 - y0));
            out.pixels[static_cast<size_t>(y) * width + x] = (sum[2] / n) << 16 | (sum[1] / n) << 8 | sum[0] / n;
        }
    return out;
}

// How far apart two pictures of one size are: the mean difference of their colours, 0 to 255.
double MeanDifference(const e2e::Image& a, const e2e::Image& b) {
    if (a.width != b.width || a.height != b.height || a.pixels.empty()) return 255;
    double total = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i)
        for (int c = 0; c < 3; ++c)
            total += std::abs(static_cast<int>((a.pixels[i] >> (8 * c)) & 0xFF) - static_cast<int>((b.pixels[i] >> (8 * c)) & 0xFF));
    return total / (3.0 * a.pixels.size());
}

// The pictures drawn for the screen's resolution, shown as they are: at 96 dots per inch the
// looks named for their button, at 144 those named so with "_144" after, and the logo's icon
// of 32 and of 48 pixels. At 168, for which none are drawn, the looks drawn for 192 made as
// small as the buttons, and the icon of that size.
TEST_P(StartupAtDpi, ToolbarButtonsShowTheirDefaultLooksAndTheLogoItsOpenEyes) {
    StoreLogon();
    ASSERT_TRUE(StartAtDpi(GetParam()));
    const bool drawn = GetParam() == 96 || GetParam() == 144;
    std::string drawnFor;
    if (GetParam() != 96) drawnFor.append(1, '_').append(std::to_string(drawn ? GetParam() : 192));
    const std::pair<int, const char*> looks[] = {
        {ctl::kSU, "SUdefault"}, {ctl::kSEC, "SECdefault"}, {ctl::kLIST, "LISTdefault"},
        {ctl::kATT, "ATTdefault"}, {ctl::kXbtn, "Xbtndefault"}};
    for (const auto& [id, look] : looks) {
        e2e::Image expected = e2e::LoadBitmapFrom(kPostvane, look + drawnFor);
        if (drawn) {
            ASSERT_EQ(expected.width, At(45)) << look;
            EXPECT_TRUE(e2e::WaitFor([&] { return e2e::Difference(e2e::CaptureWindow(Element(id)), expected) == 0; }))
                << look;
        } else {
            expected = Shrunk(expected, At(45), At(40));
            EXPECT_TRUE(e2e::WaitFor([&] { return MeanDifference(e2e::CaptureWindow(Element(id)), expected) < 8; }))
                << look << " " << MeanDifference(e2e::CaptureWindow(Element(id)), expected);
        }
    }
    const int logo = At(32);
    const e2e::Image open = e2e::DrawnIcon(e2e::LoadIconFrom(kPostvane, 20, logo), logo, logo, 0xC0C0C0);
    EXPECT_TRUE(e2e::WaitFor([&] { return e2e::Difference(e2e::CaptureClient(Element(ctl::kCat)), open) == 0; }));
}

INSTANTIATE_TEST_SUITE_P(Dpi, StartupAtDpi, ::testing::Values(96, 144, 168),
                         [](const auto& p) { return std::to_string(p.param) + "dpi"; });

TEST_F(Startup, StoredSchemeColoursTheBodyAndIsWrittenBack) {
    StoreLogon();
    Store("Preferences", "Colors", "1");
    Start();
    ASSERT_TRUE(WaitMain());
    HWND body = Element(TextBox(3));
    e2e::SetText(body, "GREEN TEXT");
    // Takes the background from a point 30 pixels from the right and 5 from the bottom, well away
    // from the short text. The width is tested first, so a tiny capture never reaches that lookup.
    // The letters must give more than 20 pixels of exactly pure green, and blended edge pixels do
    // not count.
    auto greenOnBlack = [&] {
        e2e::Image shot = e2e::CaptureClient(body);
        int green = 0;
        for (uint32_t p : shot.pixels) green += p == 0x00FF00u;
        return shot.width > 100 && shot.At(shot.width - 30, shot.height - 5) == 0x000000u && green > 20;
    };
    EXPECT_TRUE(e2e::WaitFor(greenOnBlack));
    // The value must survive start-up as it was stored, instead of falling back to the "0"
    // expected on a first start.
    EXPECT_EQ(Stored("Preferences", "Colors"), "1");
}

TEST_F(Startup, AnUnknownSchemeLeavesTheBodyAsItIs) {
    StoreLogon();
    Store("Preferences", "Colors", "9");
    Start();
    ASSERT_TRUE(WaitMain());
    COLORREF window = GetSysColor(COLOR_WINDOW);
    // A COLORREF keeps red in the lowest byte, while the captured pixels keep it in the highest of
    // three. The bytes are therefore swapped: red D4, green D0, blue C8 is 0x00C8D0D4 as a
    // COLORREF and 0xD4D0C8 here.
    const uint32_t background = (GetRValue(window) << 16) | (GetGValue(window) << 8) | GetBValue(window);
    EXPECT_TRUE(e2e::WaitFor([&] {
        e2e::Image shot = e2e::CaptureClient(Element(TextBox(3)));
        return shot.width > 100 && shot.At(shot.width - 30, shot.height - 5) == background;
    }));
    // An unknown number is neither replaced by a default nor removed.
    EXPECT_EQ(Stored("Preferences", "Colors"), "9");
}

// A fixture of its own, because TEST_P needs one with a parameter. The pair holds the value to
// store, or null to store none, and whether the menu is then expected to open.
class RunMenuAtStart : public PostvaneScenario, public ::testing::WithParamInterface<std::pair<const char*, bool>> {};

TEST_P(RunMenuAtStart, IsShownOnlyForTrue) {
    StoreLogon();
    // A null leaves the setting absent, which is a different case from storing some other text.
    if (GetParam().first) Store("Preferences", "View Run Menu", GetParam().first);
    Start();
    ASSERT_TRUE(WaitMain());
    EXPECT_EQ(RunMenuOpens("postvane-run-menu"), GetParam().second);
}

// The value is matched by case: "True" shows the menu and "true" does not. The last argument names
// each case after its value. It has to catch the null before building a string from it, and the
// names must stay unique within the suite.
INSTANTIATE_TEST_SUITE_P(Values, RunMenuAtStart,
                         ::testing::Values(std::pair<const char*, bool>{"True", true},
                                           std::pair<const char*, bool>{"False", false},
                                           std::pair<const char*, bool>{"true", false},
                                           std::pair<const char*, bool>{nullptr, false}),
                         [](const auto& p) { return p.param.first ? std::string(p.param.first) : std::string("absent"); });

// Both inputs have 40 characters, so three must be lost each time. The typed text then ends in 6
// and the pasted one in G.
TEST_F(Startup, SubjectTakesAtMostThirtySevenCharactersTypedOrPasted) {
    StoreLogon();
    Start();
    ASSERT_TRUE(WaitMain());
    HWND subject = Element(TextBox(1));
    const std::string typed = "0123456789012345678901234567890123456789";
    e2e::Type(subject, typed);
    EXPECT_EQ(e2e::Text(subject), typed.substr(0, 37));

    // Emptied first, so that the paste has the full 37 characters of room and is cut by the limit
    // alone.
    e2e::SetText(subject, "");
    e2e::SetClipboardText("ABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFGHIJ");
    // Sent straight to the box, so the paste depends on no menu or shortcut, and it is done when
    // the call returns.
    SendMessageA(subject, WM_PASTE, 0, 0);
    EXPECT_EQ(e2e::Text(subject), std::string("ABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFG"));
}

// Fills every field, chooses New, then sends another message to show that nothing of the old one
// lingers behind the cleared controls.
TEST_F(Startup, NewMessageClearsTheMessageAndKeepsTheConference) {
    // The folder holds a single file, so entry 0 in the picker's list can only be NOTE.TXT.
    fs::create_directories(work / "Up");
    e2e::WriteFile(work / "Up" / "NOTE.TXT", "x");
    Store("Preferences", "Upload Folder", (work / "Up").string());
    StoreLogon();
    Start();
    ASSERT_TRUE(WaitMain());
    e2e::Type(Element(TextBox(1)), "Subject");
    e2e::Type(Element(TextBox(3)), "Body");
    e2e::SetText(Element(TextBox(0)), "7");
    e2e::Click(Element(ChkBox(0)));
    e2e::Click(Element(ChkBox(1)));
    e2e::Click(Element(ctl::kCmd + 1));  // "&Attachment"
    HWND picker = WaitDialog("Browse Files", picker::kClassName);
    ASSERT_TRUE(picker);
    e2e::ClickListItem(e2e::ControlById(picker, picker::kFileListBox), 0);
    // The click has to reach the picker's text box before OK is pressed, or OK could act on an
    // earlier state.
    ASSERT_TRUE(e2e::WaitFor([&] { return e2e::Text(e2e::ControlById(picker, picker::kTextBox)) == "NOTE.TXT"; }));
    e2e::Click(e2e::ControlById(picker, IDOK));
    ASSERT_TRUE(e2e::WaitGone(picker));
    // Everything that New is to clear is there before it.
    const std::string attached = (work / "Up" / "NOTE.TXT").string();
    ASSERT_TRUE(e2e::WaitFor([&] { return e2e::Text(Element(ctl::kAttachLabel)) == attached; }));
    // These are ASSERTs because the checks for empty fields further down would prove nothing if
    // the fields had never been filled.
    ASSERT_EQ(e2e::Text(Element(TextBox(1))), "Subject");
    ASSERT_EQ(e2e::Text(Element(TextBox(3))), "Body");
    ASSERT_EQ(SendMessageA(Element(ChkBox(0)), BM_GETCHECK, 0, 0), BST_CHECKED);
    ASSERT_EQ(SendMessageA(Element(ChkBox(1)), BM_GETCHECK, 0, 0), BST_CHECKED);

    e2e::Command(main, cmd::mnu_New);
    // Waiting for the subject to empty gives the command time to act. The checks after it read
    // their controls just once.
    EXPECT_TRUE(e2e::WaitFor([&] { return e2e::Text(Element(TextBox(1))).empty(); }));
    EXPECT_EQ(e2e::Text(Element(TextBox(3))), "");
    EXPECT_EQ(e2e::Text(Element(ctl::kAttachLabel)), "");
    EXPECT_EQ(e2e::Text(Element(TextBox(0))), "7");
    EXPECT_EQ(SendMessageA(Element(ChkBox(0)), BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(SendMessageA(Element(ChkBox(1)), BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(FocusedId(), TextBox(1));

    // The message sent next has neither the attachment nor the flags.
    Write("Next", "Text");
    ASSERT_TRUE(SendToUser("John Doe"));
    auto job = JobLines(1);
    // Guards the indexes below, which reach 12 counted from zero. Entries 8 and 9 are blank
    // without an attachment, 10 and 11 hold the two flags, and 12 is the conference that New kept.
    ASSERT_EQ(job.size(), 13u);
    EXPECT_EQ(job[8], "");
    EXPECT_EQ(job[9], "");
    EXPECT_EQ(job[10], "False");
    EXPECT_EQ(job[11], "False");
    EXPECT_EQ(job[12], "7");
}

TEST_F(Startup, ExitDeletesTheJobFilesWithoutAsking) {
    StoreLogon();
    fs::create_directories(jobs);
    e2e::WriteFile(jobs / "Temp.cfg", "job");
    e2e::WriteFile(jobs / "Temp.msg", "message");
    e2e::WriteFile(jobs / "Other.txt", "kept");
    // Files of the same names in the current folder are not the program's.
    e2e::WriteFile(work / "Temp.cfg", "someone else's");
    Start();
    ASSERT_TRUE(WaitMain());
    ASSERT_TRUE(fs::exists(jobs / "Temp.cfg"));
    ASSERT_TRUE(fs::exists(jobs / "Temp.msg"));
    e2e::Command(main, cmd::mnu_Exit);
    EXPECT_EQ(app.WaitExit(), 0u);
    EXPECT_FALSE(fs::exists(jobs / "Temp.cfg"));
    EXPECT_FALSE(fs::exists(jobs / "Temp.msg"));
    EXPECT_TRUE(fs::exists(jobs / "Other.txt"));
    EXPECT_EQ(e2e::ReadFile(work / "Temp.cfg"), "someone else's");
}

TEST_F(Startup, LoggingOffDeletesTheJobFiles) {
    StoreLogon();
    fs::create_directories(jobs);
    e2e::WriteFile(jobs / "Temp.cfg", "job");
    e2e::WriteFile(jobs / "Temp.msg", "message");
    Start();
    ASSERT_TRUE(WaitMain());
    ASSERT_TRUE(fs::exists(jobs / "Temp.cfg"));
    ASSERT_TRUE(fs::exists(jobs / "Temp.msg"));
    DWORD_PTR answer = 0;
    SendMessageTimeoutA(main, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_NORMAL, 5000, &answer);
    EXPECT_TRUE(answer);
    SendMessageTimeoutA(main, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF, SMTO_NORMAL, 5000, &answer);
    EXPECT_FALSE(fs::exists(jobs / "Temp.cfg"));
    EXPECT_FALSE(fs::exists(jobs / "Temp.msg"));
}

TEST_F(Startup, ExitWithoutJobFilesReportsNothing) {
    StoreLogon();
    Start();
    ASSERT_TRUE(WaitMain());
    e2e::Command(main, cmd::mnu_Exit);
    // A message box would keep it from ending.
    EXPECT_EQ(app.WaitExit(), 0u);
}

TEST_F(Startup, TheExitButtonAsksFirstAndTheFocusComesBack) {
    StoreLogon();
    fs::create_directories(jobs);
    e2e::WriteFile(jobs / "Temp.msg", "message");
    Start();
    ASSERT_TRUE(WaitMain());
    e2e::Activate(main);
    e2e::MouseDown(e2e::CenterOf(Element(TextBox(3))));
    e2e::MouseUp(e2e::CenterOf(Element(TextBox(3))));
    ASSERT_TRUE(e2e::WaitFor([&] { return FocusedId() == TextBox(3); }));

    POINT exit = e2e::CenterOf(Element(ctl::kXbtn));
    e2e::MouseDown(exit);
    e2e::MouseUp(exit);
    auto ask = e2e::WaitMessageBox(app.Id());
    ASSERT_TRUE(ask);
    EXPECT_EQ(ask->caption, "Exit");
    EXPECT_EQ(ask->text, "Are you sure you want to Exit?");
    EXPECT_EQ(ask->icon, e2e::Icon::Question);
    EXPECT_EQ(ask->buttons, (std::vector<std::string>{"&Yes", "&No"}));
    ask->Press("No");
    EXPECT_TRUE(e2e::WaitFor([&] { return FocusedId() == TextBox(3); }));
    EXPECT_TRUE(app.Running());
    EXPECT_TRUE(fs::exists(jobs / "Temp.msg"));

    e2e::MouseDown(exit);
    e2e::MouseUp(exit);
    ask = e2e::WaitMessageBox(app.Id());
    ASSERT_TRUE(ask);
    ask->Press("Yes");
    EXPECT_EQ(app.WaitExit(), 0u);
    EXPECT_FALSE(fs::exists(jobs / "Temp.msg"));
}

// Tries both ways to close a window: SC_CLOSE, which the system menu and Alt+F4 send, and a bare
// WM_CLOSE. Both are posted, so the test lets the window settle before it looks.
TEST_F(Startup, TheWindowOffersNoClose) {
    StoreLogon();
    Start();
    ASSERT_TRUE(WaitMain());
    PostMessageA(main, WM_SYSCOMMAND, SC_CLOSE, 0);
    PostMessageA(main, WM_CLOSE, 0, 0);
    ASSERT_TRUE(e2e::Settle(main));
    EXPECT_TRUE(app.Running());
    EXPECT_TRUE(e2e::Visible(main));
}

TEST_F(Startup, LogoAlternatesOpenAndClosedEyesFromOpen) {
    StoreLogon();
    Start();
    ASSERT_TRUE(WaitMain());
    HWND cat = Element(ctl::kCat);
    // The icons are drawn at 32 by 32 on light grey, so that their transparent parts can match the
    // captured logo pixel by pixel.
    const e2e::Image open = e2e::DrawnIcon(e2e::LoadIconFrom(kPostvane, 20, 32), 32, 32, 0xC0C0C0);
    const e2e::Image closed = e2e::DrawnIcon(e2e::LoadIconFrom(kPostvane, 50, 32), 32, 32, 0xC0C0C0);
    // If the two pictures were equal, the lambda below could never report 50.
    ASSERT_NE(e2e::Difference(open, closed), 0);
    // Gives the resource number of the picture on show, or 0 if it matches neither. A 0 is noted
    // like any other change and makes the final comparison fail.
    auto shown = [&] {
        e2e::Image now = e2e::CaptureClient(cat);
        if (e2e::Difference(now, open) == 0) return 20;
        if (e2e::Difference(now, closed) == 0) return 50;
        return 0;
    };
    // Watch the logo for one whole cycle and note each change of picture.
    std::vector<int> seen{shown()};
    auto end = std::chrono::steady_clock::now() + 4500ms;
    while (std::chrono::steady_clock::now() < end) {
        int now = shown();
        // Only changes are kept: readings of 20, 20, 50, 50, 20 become 20, 50, 20. The 4500 ms
        // must therefore hold exactly two changes.
        if (now != seen.back()) seen.push_back(now);
        Sleep(50);
    }
    EXPECT_EQ(seen, (std::vector<int>{20, 50, 20}));
}

}  // namespace
}  // namespace postvane::e2e_test
