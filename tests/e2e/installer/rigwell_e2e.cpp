// Rigwell started as a first stage starts it, or with a bad command line; every message box
// of the run read and answered, the exit code, and how the removal utility was started.
#include "driver.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>

// GCC 12 warns falsely about joined strings at -O3 (its bug 105329).
#pragma GCC diagnostic ignored "-Wrestrict"

namespace {

namespace fs = std::filesystem;

const fs::path kBuiltKit = fs::path(E2E_BUILD_DIR) / "installer";

struct Box {
    std::string caption;
    std::string text;
    std::string icon;
    std::vector<std::string> buttons;
    bool operator==(const Box&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const Box& b) {
        out << "{\"" << b.caption << "\", \"" << b.text << "\", " << b.icon << ",";
        for (const auto& button : b.buttons) out << " [" << button << "]";
        return out << "}";
    }
};

// The box that a style gives: its icon and its buttons.
Box Expected(const std::string& title, const std::string& text, int style) {
    std::vector<std::string> buttons = (style & 7) == 4 ? std::vector<std::string>{"&Yes", "&No"}
                                                        : std::vector<std::string>{"OK"};
    const char* icon = "none";
    switch (style & 0xF0) {
    case 16: icon = "stop"; break;
    case 32: icon = "question"; break;
    case 48: icon = "exclamation"; break;
    case 64: icon = "information"; break;
    }
    return {title, text, icon, buttons};
}

std::string Long(const std::string& path) {
    char buffer[MAX_PATH] = {};
    GetLongPathNameA(path.c_str(), buffer, MAX_PATH);
    return buffer;
}

DWORD ProcessOf(HWND window) {
    DWORD id = 0;
    GetWindowThreadProcessId(window, &id);
    return id;
}

// A fresh installation disk: the program, the library and the stand-ins in a folder whose
// name has a blank, and a package folder beside them.
class Rigwell : public ::testing::Test {
protected:
    void SetUp() override {
        kit = fs::path("C:\\Rigwell Kit") / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(kit);
        fs::create_directories(kit / "disk1");
        for (const char* file : {"Rigwell.exe", "STKIT432.dll", "ST4UNST.exe", "SETUP.exe"})
            fs::copy_file(kBuiltKit / file, kit / file);
        log = (kit / "ST6UNST.000").string();
        e2e::WriteFile(log, "");
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(kit, ignored);
    }

    void Package(const std::string& setupList) const { e2e::WriteFile(kit / "disk1" / "SETUP.LST", setupList); }
    std::string Quoted(const fs::path& path) const { return "\"" + path.string() + "\""; }

    // Reads each box until `process` ends, answering with the next of `answers` (OK when
    // they run out). `rigwell` gets the id of the process that showed the boxes.
    std::vector<Box> Dialogue(const e2e::Process& process, std::deque<std::string> answers = {}) {
        std::vector<Box> shown;
        while (process.Running() && shown.size() < 12) {
            auto box = e2e::WaitMessageBox(0, e2e::Millis{500});
            if (!box) continue;
            rigwell = ProcessOf(box->hwnd);
            shown.push_back({box->caption, box->text, e2e::IconName(box->icon), box->buttons});
            std::string answer = answers.empty() ? box->buttons.front() : answers.front();
            if (!answers.empty()) answers.pop_front();
            box->Press(answer);
        }
        return shown;
    }

    // The removal utility's record: its command line, then how its wait ended.
    std::vector<std::string> Removal() const {
        fs::path record = kit / "ST4UNST.REC";
        std::string text;
        e2e::WaitFor([&] {
            text = e2e::ReadFile(record);
            return text.find("ended") != std::string::npos || text.find("running") != std::string::npos;
        }, e2e::Millis{5000});
        std::vector<std::string> lines;
        for (size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
            lines.push_back(text.substr(start, end - start));
        return lines;
    }

    fs::path kit;
    std::string log;
    DWORD rigwell = 0;
};

const char kFailedNoTitle[] = " Setup was not completed successfully.";
const char kAnnounce[] = "Setup will now start the application removal utility to remove temporary installation files.";

TEST_F(Rigwell, BadCommandLinesAreRefused) {
    const std::string start = Quoted(kit / "Rigwell.exe") + " " + Quoted(kit / "disk1") + " " + Quoted(log);
    for (const std::string& line : {start, start + " \"" + (kit / "ST4UNST.exe").string()}) {
        SCOPED_TRACE(line);
        auto run = e2e::Process::Start(line, kit);
        EXPECT_EQ(Dialogue(run), (std::vector<Box>{
                                     Expected("", "Invalid command-line parameters.  Unable to continue.", 48),
                                     Expected("", kFailedNoTitle, 16),
                                 }));
        EXPECT_EQ(run.WaitExit(), 5u);
        EXPECT_FALSE(fs::exists(kit / "ST4UNST.REC"));
    }
}

TEST_F(Rigwell, AMissingLogIsRefusedAndCannotBeHandedToTheRemovalUtility) {
    std::string missing = (kit / "NOLOG.000").string();
    auto run = e2e::Process::Start(Quoted(kit / "Rigwell.exe") + " " + Quoted(kit / "disk1") + " " + Quoted(missing) +
                                       " " + Quoted(kit / "ST4UNST.exe"),
                                   kit);
    EXPECT_EQ(Dialogue(run),
              (std::vector<Box>{
                  Expected("", "Application removal logfile '" + missing + "' not found.  Unable to continue.", 48),
                  Expected("", kFailedNoTitle, 16),
                  Expected("", kAnnounce, 64),
                  Expected("",
                           "File not found\n\nError attempting to run the application removal program to remove "
                           "temporary installation files.",
                           48),
              }));
    EXPECT_EQ(run.WaitExit(), 5u);
    EXPECT_FALSE(fs::exists(kit / "ST4UNST.REC"));
}

// Started by the first stage: SETUP.LST in the Windows directory, the log in the temporary folder.
class FirstStage : public Rigwell {
protected:
    e2e::Process StartFirstStage() { return e2e::Process::Start(Quoted(kit / "SETUP.exe") + " " + Quoted(kit / "disk1"), kit); }
    std::string StageLog() const { return Long((fs::temp_directory_path() / "ST6UNST.000").string()); }
    std::string RemovalCommand(int mode) const {
        return Quoted(kit / "ST4UNST.EXE") + " -n \"" + StageLog() + "\" -e " + std::to_string(mode) + " -f -w  " +
               std::to_string(rigwell);
    }
};

TEST_F(FirstStage, WithoutATitleTheRunFailsBeforeTheBackdrop) {
    for (const char* list : {"[Setup]\r\nAppExe=SAMPLE.EXE\r\n", ""}) {
        SCOPED_TRACE(*list ? "no Title" : "no SETUP.LST");
        fs::remove(kit / "ST4UNST.REC");
        fs::remove(kit / "disk1" / "SETUP.LST");
        if (*list) Package(list);
        auto setup = StartFirstStage();
        auto first = e2e::WaitMessageBox(0);
        ASSERT_TRUE(first);
        EXPECT_FALSE(e2e::FindTopWindow(" Setup", 0, "RigwellBackdrop"));
        EXPECT_EQ(Dialogue(setup), (std::vector<Box>{
                                       Expected("Setup Message", "The SETUP.LST file is corrupt or could not be found.", 16),
                                       Expected(" Setup", kFailedNoTitle, 16),
                                       Expected(" Setup", kAnnounce, 64),
                                   }));
        EXPECT_EQ(setup.WaitExit(), 5u);
        EXPECT_EQ(Removal(), (std::vector<std::string>{RemovalCommand(1), "ended " + std::to_string(rigwell)}));
    }
}

const char kSample[] = "[Setup]\r\nTitle=Sample App\r\nAppExe=SAMPLE.EXE\r\nDefaultDir=$(ProgramFiles)\\Sample\r\n";

TEST_F(FirstStage, ShowsTheBackdropAndWelcomeAndEndsPastThemForNow) {
    Package(kSample);
    auto setup = StartFirstStage();
    HWND backdrop = e2e::WaitWindow("Sample App Setup", 0, e2e::kWait, "RigwellBackdrop");
    ASSERT_TRUE(backdrop);
    HWND welcome = e2e::WaitWindow("Sample App Setup", 0, e2e::kWait, "#32770");
    ASSERT_TRUE(welcome);
    rigwell = ProcessOf(welcome);
    EXPECT_TRUE(e2e::ControlByText(welcome, "Welcome to the Sample App installation program."));
    EXPECT_TRUE(e2e::ControlByText(welcome,
                                   "Setup cannot install system files or update shared files if they are in use.  "
                                   "Before proceeding, we recommend that you close any applications you may be running."));
    HWND ok = e2e::ControlByText(welcome, "OK", "Button");
    ASSERT_TRUE(ok);
    ASSERT_TRUE(e2e::ControlByText(welcome, "E&xit Setup", "Button"));

    // The backdrop covers the screen, fading from light to dark blue, with the title in white.
    e2e::Sync(welcome);
    Sleep(300);
    fs::create_directories(fs::path(E2E_BUILD_DIR) / "e2e-shots");
    EXPECT_TRUE(e2e::Screenshot(fs::path(E2E_BUILD_DIR) / "e2e-shots" / "rigwell-welcome.png"));
    RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    e2e::Image shot = e2e::CaptureScreen(screen);
    EXPECT_EQ(shot.At(screen.right - 10, 0), 0x0078FFu);
    uint32_t bottom = shot.At(screen.right - 10, screen.bottom - 2);
    EXPECT_EQ(bottom >> 8, 0x0078u);
    EXPECT_NEAR(static_cast<int>(bottom & 0xFF), 100, 3);
    int white = 0;
    for (int y = 16; y < 60; ++y)
        for (int x = 26; x < 300; ++x) white += shot.At(x, y) == 0xFFFFFFu;
    EXPECT_GT(white, 200);

    e2e::Click(ok);
    EXPECT_EQ(Dialogue(setup), (std::vector<Box>{
                                   Expected("Sample App Setup", "Sample App Setup was not completed successfully.", 16),
                                   Expected("Sample App Setup", kAnnounce, 64),
                               }));
    EXPECT_EQ(setup.WaitExit(), 5u);
    EXPECT_EQ(Removal(), (std::vector<std::string>{RemovalCommand(1), "ended " + std::to_string(rigwell)}));
}

TEST_F(FirstStage, LeavingFromTheWelcomeAsksFirst) {
    Package(kSample);
    auto setup = StartFirstStage();
    HWND welcome = e2e::WaitWindow("Sample App Setup", 0, e2e::kWait, "#32770");
    ASSERT_TRUE(welcome);
    rigwell = ProcessOf(welcome);
    const Box confirm = Expected("Sample App Setup", "Are you sure you want to Exit?", 292);

    e2e::Click(e2e::ControlByText(welcome, "E&xit Setup", "Button"));
    auto box = e2e::WaitMessageBox(rigwell);
    ASSERT_TRUE(box);
    EXPECT_EQ((Box{box->caption, box->text, e2e::IconName(box->icon), box->buttons}), confirm);
    box->Press("No");
    EXPECT_TRUE(e2e::Visible(welcome));
    EXPECT_TRUE(e2e::NoMessageBox(rigwell, e2e::Millis{300}));

    // Closing the dialog asks the same; Yes leaves.
    PostMessageA(welcome, WM_CLOSE, 0, 0);
    EXPECT_EQ(Dialogue(setup, {"Yes"}),
              (std::vector<Box>{confirm,
                                Expected("Sample App Setup",
                                         "Sample App Setup was interrupted before your new software was fully "
                                         "installed.\n\nYou can run Sample App Setup in its entirety at a later time "
                                         "to complete the installation.",
                                         16),
                                Expected("Sample App Setup", kAnnounce, 64)}));
    EXPECT_EQ(setup.WaitExit(), 3u);
    EXPECT_EQ(Removal(), (std::vector<std::string>{RemovalCommand(3), "ended " + std::to_string(rigwell)}));
}

}  // namespace
