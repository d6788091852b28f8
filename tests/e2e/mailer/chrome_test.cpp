// The window's chrome: the picture buttons' looks under the real mouse, the Run menu, help
// and the About box.
#include "editing_scenario.h"

#include "editing/help_menu.h"

#include <atomic>
#include <cstring>
#include <mutex>
#include <ostream>
#include <thread>
#include <vector>

namespace postvane::e2e_test {
namespace {

namespace fs = std::filesystem;

// ---- Toolbar ----------------------------------------------------------------------------

class Toolbar : public EditingScenario {
protected:
    struct Button {
        int id;
        const char* name;
    };
    static constexpr Button kButtons[] = {
        {ctl::kSU, "SU"}, {ctl::kSEC, "SEC"}, {ctl::kLIST, "LIST"}, {ctl::kATT, "ATT"}, {ctl::kXbtn, "Xbtn"}};

    // The look each button shows, read back from its pixels: "default", "up", "down" or "?".
    // SU and SEC share a column, which either may cover: it is left out of both.
    std::vector<std::string> Looks() const {
        std::vector<std::string> shown;
        for (const auto& b : kButtons) {
            e2e::Image now = e2e::CaptureWindow(Element(b.id));
            int first = b.id == ctl::kSEC ? 1 : 0;
            int end = now.width - (b.id == ctl::kSU ? 1 : 0);
            std::string look = "?";
            for (const char* l : {"default", "up", "down"})
                if (Same(now, e2e::LoadBitmapFrom(kPostvane, std::string(b.name) + l), first, end)) look = l;
            shown.push_back(look);
        }
        return shown;
    }
    static bool Same(const e2e::Image& a, const e2e::Image& b, int firstColumn, int endColumn) {
        if (a.width != b.width || a.height != b.height) return false;
        for (int y = 0; y < a.height; ++y)
            for (int x = firstColumn; x < endColumn; ++x)
                if (a.At(x, y) != b.At(x, y)) return false;
        return true;
    }
    ::testing::AssertionResult LooksBecome(const std::vector<std::string>& expected) {
        if (e2e::WaitFor([&] { return Looks() == expected; })) return ::testing::AssertionSuccess();
        std::string shown;
        for (const auto& l : Looks()) shown += l + " ";
        return ::testing::AssertionFailure() << "the buttons show " << shown;
    }
    POINT InMain(int x, int y) const {
        POINT p{x, y};
        ClientToScreen(main, &p);
        return p;
    }
};


TEST_F(Toolbar, HoveringRaisesAButtonAndFlattensItsNeighbours) {
    ASSERT_TRUE(StartReady());
    ASSERT_TRUE(LooksBecome({"default", "default", "default", "default", "default"}));
    e2e::MouseMove(e2e::CenterOf(Element(ctl::kSU)));
    EXPECT_TRUE(LooksBecome({"up", "default", "default", "default", "default"}));
    ShotOf(Element(ctl::kPicture1), "postvane-toolbar-hover-su");
    e2e::MouseMove(e2e::CenterOf(Element(ctl::kSEC)));
    EXPECT_TRUE(LooksBecome({"default", "up", "default", "default", "default"}));
    // Over the strip between the buttons and the logo, everything is flat again.
    e2e::MouseMove(e2e::CenterOf(Element(ctl::kPicture1)));
    EXPECT_TRUE(LooksBecome({"default", "default", "default", "default", "default"}));
    ShotOf(Element(ctl::kPicture1), "postvane-toolbar-default");

    // Exit's only neighbour is Att.: coming from List, List stays raised.
    e2e::MouseMove(e2e::CenterOf(Element(ctl::kLIST)));
    e2e::MouseMove(e2e::CenterOf(Element(ctl::kXbtn)));
    EXPECT_TRUE(LooksBecome({"default", "default", "up", "default", "up"}));
    // Over the window outside the strip, too.
    e2e::MouseMove(InMain(6, 50));
    EXPECT_TRUE(LooksBecome({"default", "default", "default", "default", "default"}));
    EXPECT_EQ(e2e::Text(Element(ctl::kStatusBar)), "");
}

TEST_F(Toolbar, PressedAndHeldTheButtonSinksOnlyWhileThePointerIsOverIt) {
    ASSERT_TRUE(StartReady());
    POINT sec = e2e::CenterOf(Element(ctl::kSEC));
    POINT off = e2e::CenterOf(Element(ctl::kPicture1));
    e2e::MouseMove(sec);
    e2e::MouseDown(sec);
    EXPECT_TRUE(LooksBecome({"default", "down", "default", "default", "default"}));
    ShotOf(Element(ctl::kPicture1), "postvane-toolbar-pressed-sec");
    e2e::MouseMove(off);
    EXPECT_TRUE(LooksBecome({"default", "default", "default", "default", "default"}));
    e2e::MouseMove(sec);
    EXPECT_TRUE(LooksBecome({"default", "down", "default", "default", "default"}));
    // Released off the button, nothing is sent; the pointer is over the strip, all flat.
    e2e::MouseMove(off);
    e2e::MouseUp(off);
    EXPECT_TRUE(LooksBecome({"default", "default", "default", "default", "default"}));
    EXPECT_TRUE(e2e::NoMessageBox(main));

    // Released over it, it rises and its command runs: the send, which wants a subject first.
    e2e::MouseMove(sec);
    e2e::MouseDown(sec);
    e2e::MouseUp(sec);
    EXPECT_TRUE(LooksBecome({"default", "up", "default", "default", "default"}));
    auto box = e2e::WaitMessageBox(app.Id());
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text, "You did not enter a Subject.");
    box->Press("OK");
    EXPECT_EQ(e2e::Text(Element(ctl::kStatusBar)), "");
}

// ---- Run menu ---------------------------------------------------------------------------

class RunMenu : public EditingScenario {
protected:
    std::string Started() const { return e2e::ReadFile(board / "started.txt"); }
    // Each started in a normal active window, as the system was asked to start it.
    std::string Line(const char* tool) const {
        return std::string(tool) + "\t\"" + (board / tool).string() + "\"\tflags " +
               std::to_string(STARTF_USESHOWWINDOW) + " show " + std::to_string(SW_SHOWNORMAL) + "\r\n";
    }
};

TEST_F(RunMenu, WcRepairAnsweredNoStartsNothingAndYesStartsIt) {
    Store("Preferences", "View Run Menu", "True");
    ASSERT_TRUE(StartReady());
    for (bool yes : {false, true}) {
        e2e::Key('R', VK_MENU);
        ASSERT_TRUE(e2e::WaitFor([&] { return e2e::OpenPopupMenu(app.Id()) != nullptr; }));
        e2e::Key('R');
        auto ask = e2e::WaitMessageBox(app.Id());
        ASSERT_TRUE(ask);
        EXPECT_EQ(ask->caption, "WcRepair");
        EXPECT_EQ(ask->text, "WcServer must be down to run WcRepair.\rAre you sure you want to run WcRepair?");
        EXPECT_EQ(ask->icon, e2e::Icon::Question);
        EXPECT_EQ(ask->buttons, (std::vector<std::string>{"&Yes", "&No"}));
        if (!yes) Shot("postvane-wcrepair-question");
        ask->Press(yes ? "Yes" : "No");
        if (yes) {
            EXPECT_TRUE(e2e::WaitFor([&] { return Started() == Line("WcRepair.exe"); })) << Started();
            EXPECT_EQ(app.Started(), 1);
        } else {
            // A program it starts is started before it takes the next message.
            ASSERT_TRUE(e2e::Settle(main));
            EXPECT_EQ(app.Started(), 0);
            EXPECT_FALSE(fs::exists(board / "started.txt"));
        }
    }
}

TEST_F(RunMenu, TheOtherItemsStartTheirProgramsAtOnceAndAMissingOneIsPassedOver) {
    ASSERT_TRUE(StartReady());
    fs::remove(board / "WcNode.exe");
    std::string expected;
    const std::pair<int, const char*> items[] = {{0, "WcServer.exe"}, {1, "WcOnline.exe"}, {2, "WcNode.exe"},
                                                 {3, "WcLocal.exe"},  {5, "WcConfig.exe"}, {6, "WcMenu.exe"},
                                                 {7, "WcFile.exe"},   {8, "WcDraw.exe"}};
    for (auto [index, tool] : items) {
        e2e::Command(main, cmd::mnu_Run_Item + index);
        if (std::string(tool) != "WcNode.exe") expected += Line(tool);
        EXPECT_TRUE(e2e::WaitFor([&] { return Started() == expected; })) << tool << '\n' << Started();
    }
    EXPECT_TRUE(e2e::NoMessageBox(main));
}

// ---- Help -------------------------------------------------------------------------------

class Help : public EditingScenario {
protected:
    void TearDown() override {
        // A viewer this process started is not the program's; end it here.
        if (HWND viewer = FindWindowA("MS_WINHELP", nullptr)) WinHelpA(viewer, HelpFile().c_str(), HELP_QUIT, 0);
        EditingScenario::TearDown();
    }
    static std::string HelpFile() { return std::string(E2E_BUILD_DIR) + "\\mailer\\Postvane.hlp"; }
    // The viewer's window and the text of the topic it shows.
    static HWND Viewer() {
        HWND viewer = FindWindowA("MS_WINHELP", nullptr);
        return viewer && IsWindowVisible(viewer) ? viewer : nullptr;
    }
    static std::string Shown() {
        HWND viewer = Viewer();
        HWND text = viewer ? FindWindowExA(viewer, nullptr, "RichEdit20A", nullptr) : nullptr;
        return text ? e2e::Text(text) : std::string();
    }
};

TEST_F(Help, F1OpensTheContentsAndLeavingClosesTheHelp) {
    ASSERT_TRUE(StartReady());
    e2e::Key(VK_F1);
    ASSERT_TRUE(e2e::WaitFor([] { return Shown().rfind("Postvane Help", 0) == 0; })) << Shown();
    EXPECT_NE(Shown().find("Technical support"), std::string::npos);
    Shot("postvane-help-contents");

    e2e::Command(main, cmd::mnu_Exit);
    EXPECT_TRUE(app.WaitExit());
    EXPECT_TRUE(e2e::WaitFor([] { return FindWindowA("MS_WINHELP", nullptr) == nullptr; }));
}

// The help viewer played by this process: a window of the viewer's class, which the
// program's help calls find and hand their requests to (as WM_COPYDATA, as Wine's do).
class StandInViewer {
public:
    struct Request {
        UINT command;
        DWORD data;
        std::string file;
        bool operator==(const Request&) const = default;
        friend std::ostream& operator<<(std::ostream& out, const Request& r) {
            return out << "{" << r.command << ", " << r.data << ", \"" << r.file << "\"}";
        }
    };
    StandInViewer() {
        thread_ = std::thread([this] { Run(); });
        e2e::WaitFor([&] { return ready_.load(); });
    }
    ~StandInViewer() {
        if (window_) PostMessageA(window_, WM_CLOSE, 0, 0);
        thread_.join();
    }
    bool Running() const { return window_ != nullptr; }
    std::vector<Request> Requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        auto* self = reinterpret_cast<StandInViewer*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
        if (message == WM_COPYDATA && self) {
            // The request: size, command (16 bits each), data (32 bits), 32 bits unused, the
            // offsets of the file name and of any further data (16 bits each).
            const auto* copied = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
            const auto* bytes = static_cast<const unsigned char*>(copied->lpData);
            if (copied->cbData < 16) return FALSE;
            WORD command, fileAt;
            DWORD data;
            memcpy(&command, bytes + 2, 2);
            memcpy(&data, bytes + 4, 4);
            memcpy(&fileAt, bytes + 12, 2);
            std::string file;
            if (fileAt && fileAt < copied->cbData) {
                const char* name = reinterpret_cast<const char*>(bytes + fileAt);
                file.assign(name, strnlen(name, copied->cbData - fileAt));
            }
            std::lock_guard lock(self->mutex_);
            self->requests_.push_back({command, data, file});
            return TRUE;
        }
        if (message == WM_CLOSE) {
            DestroyWindow(hwnd);
            return 0;
        }
        if (message == WM_DESTROY) PostQuitMessage(0);
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
    void Run() {
        WNDCLASSA wc{};
        wc.lpfnWndProc = Proc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "MS_WINHELP";
        RegisterClassA(&wc);
        HWND hwnd = CreateWindowA("MS_WINHELP", "Stand-in help", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                                  wc.hInstance, nullptr);
        if (hwnd) SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        window_ = hwnd;
        ready_ = true;
        MSG message;
        while (hwnd && GetMessageA(&message, nullptr, 0, 0) > 0) DispatchMessageA(&message);
        UnregisterClassA("MS_WINHELP", wc.hInstance);
        window_ = nullptr;
    }

    std::thread thread_;
    std::atomic<bool> ready_{false};
    std::atomic<HWND> window_{nullptr};
    mutable std::mutex mutex_;
    std::vector<Request> requests_;
};

TEST_F(Help, TechnicalSupportAsksTheViewerForItsTopicAsAPopUpAndLeavingClosesIt) {
    // Not checked: the pop-up itself, which Wine's viewer does not show. Seen here instead:
    // the menu item ran, the viewer got the request, and no error was reported.
    ASSERT_FALSE(FindWindowA("MS_WINHELP", nullptr));
    StandInViewer viewer;
    ASSERT_TRUE(viewer.Running());
    ASSERT_TRUE(StartReady());
    EXPECT_EQ(ChooseFromMenu('H', "T"), Menu::Closed);
    const StandInViewer::Request popup{HELP_CONTEXTPOPUP, kTechnicalSupportTopic, HelpFile()};
    EXPECT_TRUE(e2e::WaitFor([&] { return !viewer.Requests().empty(); }));
    EXPECT_EQ(viewer.Requests(), std::vector<StandInViewer::Request>{popup});
    EXPECT_TRUE(e2e::NoMessageBox(main));

    e2e::Command(main, cmd::mnu_Exit);
    EXPECT_EQ(app.WaitExit(), 0u);
    EXPECT_EQ(viewer.Requests(), (std::vector<StandInViewer::Request>{popup, {HELP_QUIT, 0, HelpFile()}}));
}

TEST_F(Help, TopicTwoHundredOfTheHelpFileIsTechnicalSupport) {
    // Shown the way the program asks for it, but in the viewer's main window, where it can be read.
    ASSERT_TRUE(WinHelpA(nullptr, HelpFile().c_str(), HELP_CONTEXT, kTechnicalSupportTopic));
    EXPECT_TRUE(e2e::WaitFor([] { return Shown().rfind("Technical Support", 0) == 0; })) << Shown();
    Shot("postvane-help-topic-200");
}

// Wine's help viewer switched off for the programs started meanwhile.
class WithoutHelp : public Help {
protected:
    static constexpr char kOverrides[] = "Software\\Wine\\DllOverrides";
    void SetUp() override {
        Help::SetUp();
        RegSetKeyValueA(HKEY_CURRENT_USER, kOverrides, "winhlp32.exe", REG_SZ, "", 1);
    }
    void TearDown() override {
        RegDeleteKeyValueA(HKEY_CURRENT_USER, kOverrides, "winhlp32.exe");
        Help::TearDown();
    }
};

TEST_F(WithoutHelp, BothHelpCommandsSayTheHelpFileCouldNotBeLoaded) {
    ASSERT_TRUE(StartReady());
    for (int command : {cmd::mnu_Contents, cmd::mnu_Tech}) {
        e2e::Command(main, command);
        if (command == cmd::mnu_Contents && e2e::WaitMessageBox(app.Id())) Shot("postvane-help-error");
        ExpectBox("Error loading Postvane Help file", "Error", e2e::Icon::Stop);
    }
    // Leaving has no help file to close.
    e2e::Command(main, cmd::mnu_Exit);
    EXPECT_EQ(app.WaitExit(), 0u);
}

// ---- About ------------------------------------------------------------------------------

using About = EditingScenario;

TEST_F(About, ShowsTheProgramsVersionAndLeavesTheMainWindowUsable) {
    ASSERT_TRUE(StartReady());
    auto version = e2e::FileVersionOf(kPostvane);
    ASSERT_TRUE(version);
    e2e::Command(main, cmd::mnu_About);
    HWND about = e2e::WaitWindow("About...", app.Id());
    ASSERT_TRUE(about);
    EXPECT_EQ(e2e::ClientSize(about).right, 385);
    EXPECT_EQ(e2e::ClientSize(about).bottom, 230);
    EXPECT_EQ(GetWindowLongA(about, GWL_STYLE) & (WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME), 0);
    EXPECT_EQ(GetWindow(about, GW_OWNER), main);  // so it has no button of its own in the task bar

    using namespace about_ctl;
    const std::string versionText = "v " + std::to_string(version->first) + "." + std::to_string(version->second);
    ExpectPlaces(about, {
        {kImage1, {22, 17, 54, 49}, ""},
        {kLabel + 2, {130, 36, 235, 55}, "for Wildcat!5"},
        {kLabel + 10, {192, 21, 255, 37}, versionText.c_str()},
        {kLabel + 9, {36, 208, 336, 224}, "Wildcat!5 is a Registered Trademark of Mustang Software, Inc."},
        {kCmd0, {305, 139, 362, 164}, "&OK"},
    });
    // The program's version is 1.0 here, which the box shows as "v 1.0".
    EXPECT_EQ(e2e::Text(e2e::ControlById(about, kLabel + 10)), "v 1.0");
    COLORREF face = GetSysColor(COLOR_BTNFACE);
    const uint32_t background = (GetRValue(face) << 16) | (GetGValue(face) << 8) | GetBValue(face);
    const e2e::Image logo = e2e::DrawnIcon(e2e::LoadIconFrom(kPostvane, 20, 32), 32, 32, background);
    EXPECT_TRUE(e2e::WaitFor([&] { return e2e::Difference(e2e::CaptureClient(e2e::ControlById(about, kImage1)), logo) == 0; }));
    Shot("postvane-about-box");
    ShotOf(about, "postvane-about-box-window");

    // The main window goes on taking input meanwhile.
    EXPECT_TRUE(e2e::Enabled(main));
    e2e::Type(Element(TextBox(1)), "still here");
    EXPECT_EQ(e2e::Text(Element(TextBox(1))), "still here");

    // Enter on OK closes it; opened again it comes back, and the OK button closes it.
    e2e::Activate(about);
    e2e::Key(VK_RETURN);
    ASSERT_TRUE(e2e::WaitGone(about));
    e2e::Command(main, cmd::mnu_About);
    about = e2e::WaitWindow("About...", app.Id());
    ASSERT_TRUE(about);
    e2e::Click(e2e::ControlById(about, kCmd0));
    EXPECT_TRUE(e2e::WaitGone(about));
}

}  // namespace
}  // namespace postvane::e2e_test
