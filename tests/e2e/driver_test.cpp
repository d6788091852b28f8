// The driver reads message boxes from outside: caption, text, icon, buttons, modality; and the
// Wine session under every test keeps its desktop.
#include "driver.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

// E2E_BUILD_DIR must be defined as a string literal by the build. The path is quoted wherever it
// is used, so a build folder with spaces still works.
const std::string kFixture = std::string(E2E_BUILD_DIR) + "\\tests\\e2e_fixture_app.exe";

// The last entry of `buttons` is the one the test presses, so it also decides the expected exit
// code.
struct BoxCase {
    unsigned style;
    e2e::Icon icon;
    std::vector<std::string> buttons;
    bool topmost;
    // GoogleTest finds this by argument-dependent lookup and names a failing case by its style.
    friend void PrintTo(const BoxCase& c, std::ostream* os) { *os << "style " << c.style; }
};

class MessageBoxReading : public ::testing::TestWithParam<BoxCase> {};

TEST_P(MessageBoxReading, ReadsWhatTheBoxShows) {
    const BoxCase& c = GetParam();
    // The inner quotes keep the title and the two-line text one argument each.
    auto app = e2e::Process::Start("\"" + kFixture + "\" " + std::to_string(c.style) + " \"A Title\" \"Line one\rLine two\"", ".");
    auto box = e2e::WaitMessageBox(app.Id());
    ASSERT_TRUE(box);
    EXPECT_EQ(box->caption, "A Title");
    EXPECT_EQ(box->text, "Line one\rLine two");
    // Compared by name so that a failure prints words instead of enum numbers.
    EXPECT_STREQ(e2e::IconName(box->icon), e2e::IconName(c.icon));
    EXPECT_EQ(box->buttons, c.buttons);
    EXPECT_EQ(box->topmost, c.topmost);
    box->Press(box->buttons.back());
    auto code = app.WaitExit();
    ASSERT_TRUE(code);
    // The expected codes are the Windows button ids: IDOK is 1, IDCANCEL 2 and IDNO 7. {"&Yes",
    // "&No"} has two captions and ends in "&No", so it expects 7.
    EXPECT_EQ(*code, c.buttons.size() == 1 ? 1u : c.buttons.back() == "Cancel" ? 2u : 7u);
}

// The style makes the test name, e.g. MB_ICONHAND | MB_OKCANCEL is 16 + 1, giving "style17". Two
// cases with the same style would clash.
INSTANTIATE_TEST_SUITE_P(
    Styles, MessageBoxReading,
    ::testing::Values(BoxCase{MB_OK, e2e::Icon::None, {"OK"}, false},
                      BoxCase{MB_ICONHAND | MB_OKCANCEL, e2e::Icon::Stop, {"OK", "Cancel"}, false},
                      BoxCase{MB_ICONQUESTION | MB_YESNO, e2e::Icon::Question, {"&Yes", "&No"}, false},
                      BoxCase{MB_ICONEXCLAMATION, e2e::Icon::Exclamation, {"OK"}, false},
                      BoxCase{MB_ICONINFORMATION | MB_SYSTEMMODAL, e2e::Icon::Information, {"OK"}, true}),
    [](const ::testing::TestParamInfo<BoxCase>& p) { return "style" + std::to_string(p.param.style); });

TEST(ProcessWindows, AreWatchedForTheProgramAndThoseItStartsUntilItEnds) {
    // The box comes from a program that the one started starts.
    auto app = e2e::Process::Start("cmd.exe /c \"\"" + kFixture + "\" 64 \"Child Title\" \"From the child\"\"", ".");
    std::vector<std::string> seen;
    std::thread watcher([&] { seen = app.WindowsUntilEnd(); });
    auto box = e2e::WaitMessageBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(app.VisibleWindows(), std::vector<std::string>{"box 'Child Title': From the child"});
    box->Press("OK");
    watcher.join();
    EXPECT_EQ(seen, std::vector<std::string>{"box 'Child Title': From the child"});
    // Another program's windows are not its.
    auto other = e2e::Process::Start("\"" + kFixture + "\" 0 Other Other", ".");
    ASSERT_TRUE(e2e::WaitMessageBox(other.Id()));
    EXPECT_EQ(app.VisibleWindows(), std::vector<std::string>{});
}

TEST(Screenshot, WritesAPngOfTheScreen) {
    auto file = std::filesystem::temp_directory_path() / "e2e-driver-shot.png";
    ASSERT_TRUE(e2e::Screenshot(file));
    std::string png = e2e::ReadFile(file);
    // A PNG's 8-byte signature and 25-byte IHDR chunk make 33 bytes, so a real picture must be
    // longer.
    ASSERT_GT(png.size(), 33u);
    EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n"));
    std::filesystem::remove(file);
}

// Elements whose text fits them, and ones that cut it off (see fixture_app.cpp), each left as
// it was after the look.
TEST(TextClipped, TellsTextsCutOffAtTheRightOrBottomFromTextsThatFit) {
    auto app = e2e::Process::Start("\"" + kFixture + "\" texts", ".");
    HWND window = e2e::WaitWindow("Texts fixture", app.Id());
    ASSERT_TRUE(window);
    const std::pair<const char*, bool> elements[] = {
        {"label that fits", false},  {"label cut at the right", true}, {"label cut at the bottom", true},
        {"check box that fits", false}, {"check box cut off", true},  {"button that fits", false},
        {"button cut off", true},
    };
    int id = 1;
    for (const auto& [what, clipped] : elements) {
        HWND element = e2e::ControlById(window, id++);
        ASSERT_TRUE(element) << what;
        const RECT before = e2e::ClientRectIn(element, window);
        EXPECT_EQ(e2e::TextClipped(element), clipped) << what;
        const RECT after = e2e::ClientRectIn(element, window);
        EXPECT_TRUE(EqualRect(&before, &after)) << what;
    }
    app.Kill();
}

TEST(Registry, ValuesAndSubkeysAreReadAtWhateverLengthTheyHave) {
    const std::string key = "Software\\E2E Driver Test";
    const std::string text(5000, 't');
    const std::string sub = "Sub " + std::string(200, 's');
    RegSetKeyValueA(HKEY_CURRENT_USER, key.c_str(), "Long", REG_SZ, text.c_str(), static_cast<DWORD>(text.size() + 1));
    RegSetKeyValueA(HKEY_CURRENT_USER, key.c_str(), nullptr, REG_SZ, "default", 8);
    DWORD number = 4;
    RegSetKeyValueA(HKEY_CURRENT_USER, key.c_str(), "Count", REG_DWORD, &number, sizeof number);
    RegSetKeyValueA(HKEY_CURRENT_USER, (key + "\\" + sub).c_str(), "x", REG_SZ, "", 1);
    EXPECT_EQ(e2e::RegistryText(HKEY_CURRENT_USER, key, "Long"), text);
    EXPECT_EQ(e2e::RegistryText(HKEY_CURRENT_USER, key, ""), "default");
    EXPECT_EQ(e2e::RegistryNumber(HKEY_CURRENT_USER, key, "Count"), 4u);
    EXPECT_EQ(e2e::RegistryText(HKEY_CURRENT_USER, key, "Count"), std::nullopt) << "a number is no text";
    EXPECT_EQ(e2e::RegistryNumber(HKEY_CURRENT_USER, key, "Long"), std::nullopt);
    EXPECT_EQ(e2e::RegistryText(HKEY_CURRENT_USER, key, "Missing"), std::nullopt);
    EXPECT_EQ(e2e::RegistrySubkeys(HKEY_CURRENT_USER, key), std::vector<std::string>{sub});
    EXPECT_TRUE(e2e::RegistrySubkeys(HKEY_CURRENT_USER, key + "\\Missing").empty());
    RegDeleteTreeA(HKEY_CURRENT_USER, key.c_str());
    RegDeleteKeyA(HKEY_CURRENT_USER, key.c_str());
}

// A window that takes its time over what it is given (see fixture_app.cpp).
class SlowProgram : public ::testing::Test {
protected:
    static constexpr UINT kSlowText = WM_APP + 1;
    static constexpr UINT kStartChild = WM_APP + 3;
    void SetUp() override {
        app = e2e::Process::Start("\"" + kFixture + "\" slow", ".");
        window = e2e::WaitWindow("Slow fixture", app.Id());
        // A fatal failure here keeps the test body from running with a null window.
        ASSERT_TRUE(window);
    }
    e2e::Process app;
    HWND window = nullptr;
};

TEST_F(SlowProgram, SettlingWaitsForPostedMessagesAndThoseTheyPost) {
    PostMessageA(window, kSlowText, 0, 0);
    // Sync would not do: it covers sent messages, not posted ones.
    ASSERT_TRUE(e2e::Settle(window));
    // Read without a message, which would wait for the window itself.
    char caption[32] = {};
    GetWindowTextA(window, caption, sizeof caption);
    EXPECT_STREQ(caption, "chained");
}

TEST_F(SlowProgram, NoMessageBoxWaitsForWhatAKeyLeadsTo) {
    // Key goes to whichever window has the keyboard focus.
    ASSERT_TRUE(e2e::Activate(window));
    EXPECT_TRUE(e2e::NoMessageBox(window));
    e2e::Key('K');
    EXPECT_FALSE(e2e::NoMessageBox(window));
    // NoMessageBox is also false while a box is still being opened, hence the wait.
    auto box = e2e::WaitMessageBox(app.Id());
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text, "after K");
}

TEST_F(SlowProgram, CountsTheProcessesItStartedAlsoThoseThatEnded) {
    // The fixture program itself is not counted.
    EXPECT_EQ(app.Started(), 0);
    PostMessageA(window, kStartChild, 0, 0);
    ASSERT_TRUE(e2e::Settle(window));
    EXPECT_EQ(app.Started(), 1);
}

// Wine closes a desktop a second after a thread of its desktop process ends while one other
// thread is on it (this test's, alone), and the programs started after it read the dead
// process's X ids; the session's keeper holds the desktop.
TEST(WineSession, TheDesktopOutlivesAThreadOfItsProcess) {
    DWORD id = 0;
    GetWindowThreadProcessId(GetDesktopWindow(), &id);
    HANDLE desktop = OpenProcess(PROCESS_ALL_ACCESS, FALSE, id);
    ASSERT_TRUE(desktop);
    auto sleep = reinterpret_cast<LPTHREAD_START_ROUTINE>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "Sleep")));
    HANDLE thread = CreateRemoteThread(desktop, nullptr, 0, sleep, nullptr, 0, nullptr);
    ASSERT_TRUE(thread);
    EXPECT_EQ(WaitForSingleObject(thread, 5000), WAIT_OBJECT_0);
    CloseHandle(thread);
    EXPECT_EQ(WaitForSingleObject(desktop, 2000), static_cast<DWORD>(WAIT_TIMEOUT)) << "the desktop process ended";
    CloseHandle(desktop);
}

}  // namespace
