// Rigwell started as a first stage starts it, or with a bad command line; every message box
// of the run read and answered, the exit code, how the removal utility was started, and what
// it said when it had undone the run.
#include "rigwell_kit.h"

#include "ui/copy_win32.h"
#include "ui/disk_space_win32.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <filesystem>

namespace {

using namespace rigwell_kit;

// The run builds its texts by putting the package title before " Setup". With no title known yet
// the leading space is all that remains, so the space here is part of the expected text and must
// stay.
const char kFailedNoTitle[] = " Setup was not completed successfully.";

TEST_F(Rigwell, BadCommandLinesAreRefused) {
    const std::string start = Quoted(kit / "Rigwell.exe") + " " + Quoted(kit / "disk1") + " " + Quoted(log);
    for (const std::string& line : {start, start + " \"" + (kit / "RWUNINST.exe").string()}) {
        SCOPED_TRACE(line);
        auto run = e2e::Process::Start(line, kit);
        EXPECT_EQ(Dialogue(run),
                  (std::vector<Box>{
                      Expected("", "Invalid command-line parameters.  Unable to continue.", kIconExclamation),
                      Expected("", kFailedNoTitle, kIconStop),
                  }));
        EXPECT_EQ(run.WaitExit(), 5u);
        EXPECT_FALSE(fs::exists(kit / "RWUNINST.REC"));
    }
}

TEST_F(Rigwell, AMissingLogIsRefusedAndCannotBeHandedToTheRemovalUtility) {
    std::string missing = (kit / "NOLOG.000").string();
    auto run = e2e::Process::Start(Quoted(kit / "Rigwell.exe") + " " + Quoted(kit / "disk1") + " " + Quoted(missing) +
                                       " " + Quoted(kit / "RWUNINST.exe"),
                                   kit);
    EXPECT_EQ(Dialogue(run),
              (std::vector<Box>{
                  Expected("", "Application removal logfile '" + missing + "' not found.  Unable to continue.",
                           kIconExclamation),
                  Expected("", kFailedNoTitle, kIconStop),
                  Expected("", kAnnounce, kIconInformation),
                  Expected("",
                           "File not found\n\nError attempting to run the application removal program to remove "
                           "temporary installation files.",
                           kIconExclamation),
              }));
    EXPECT_EQ(run.WaitExit(), 5u);
    EXPECT_FALSE(fs::exists(kit / "RWUNINST.REC"));
}

TEST_F(FirstStage, WithoutATitleTheRunFailsBeforeTheBackdrop) {
    for (const char* list : {"[Setup]\r\nAppExe=SAMPLE.EXE\r\n", ""}) {
        SCOPED_TRACE(*list ? "no Title" : "no SETUP.LST");
        fs::remove(kit / "RWUNINST.REC");
        fs::remove(kit / "disk1" / "SETUP.LST");
        if (*list) Package(list);
        auto setup = StartFirstStage();
        auto first = e2e::WaitMessageBox(0);
        ASSERT_TRUE(first);
        EXPECT_FALSE(e2e::FindTopWindow(" Setup", 0, "RigwellBackdrop"));
        EXPECT_EQ(Dialogue(setup),
                  (std::vector<Box>{
                      Expected("Setup Message", "The SETUP.LST file is corrupt or could not be found.", kIconStop),
                      Expected(" Setup", kFailedNoTitle, kIconStop),
                      Expected(" Setup", kAnnounce, kIconInformation),
                  }));
        EXPECT_EQ(setup.WaitExit(), 5u);
        EXPECT_EQ(Removal(), (std::vector<std::string>{RemovalCommand(1), kUndone}));
    }
}

// The boxes after the user has chosen to leave.
std::vector<Box> Interrupted() {
    return {Expected("Sample App Setup",
                     "Sample App Setup was interrupted before your new software was fully installed.\n\nYou can run "
                     "Sample App Setup in its entirety at a later time to complete the installation.",
                     kIconStop),
            Expected("Sample App Setup", kAnnounce, kIconInformation)};
}

// Has no Files section, so a run with it copies no listed files. It ends inside the Setup section
// with a line break, so a test can append another Setup key, such as ForceUseDefDir=1, or open a
// Files section after it.
const char kSample[] = "[Setup]\r\nTitle=Sample App\r\nAppExe=SAMPLE.EXE\r\nDefaultDir=$(ProgramFiles)\\Sample\r\n";
// The welcome, the begin dialog and the space dialog share one caption, so WaitDialog is given
// this sentence to tell the begin dialog from the others.
const char kBeginText[] = "Begin the installation by clicking the button below.";

// Screen coordinates, the same ones the simulated mouse uses. A press is recognised by this
// rectangle moving one pixel.
RECT ScreenRect(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    return r;
}

// Messages about an invalid line name the list in the Windows directory, although the tests write
// theirs to disk1. The path is asked of the system because the directory's name can differ between
// machines.
std::string WindowsList() {
    char windows[MAX_PATH] = {};
    GetWindowsDirectoryA(windows, MAX_PATH);
    return std::string(windows) + "\\SETUP.LST";
}

// Free bytes of a drive.
int64_t FreeOn(const std::string& root) {
    ULARGE_INTEGER available{}, total{}, free{};
    GetDiskFreeSpaceExA(root.c_str(), &available, &total, &free);
    return static_cast<int64_t>(available.QuadPart);
}

// Rounds a size up to whole clusters, the unit in which a drive hands out space. With 4096-byte
// clusters, 1 becomes (1 + 4095) / 4096 * 4096 = 4096, 4096 stays 4096, and 4097 becomes 8192.
int64_t Rounded(int64_t size, const std::string& root) {
    DWORD sectors = 0, bytes = 0, freeClusters = 0, clusters = 0;
    GetDiskFreeSpaceA(root.c_str(), &sectors, &bytes, &freeClusters, &clusters);
    int64_t unit = static_cast<int64_t>(sectors) * bytes;
    return (size + unit - 1) / unit * unit;
}

// Rounds to the nearest kilobyte, halves upwards for sizes above zero: 1536 bytes are 1.5 and give
// "2 K", while 1500 bytes give "1 K".
std::string Kilobytes(int64_t bytes) { return std::to_string(std::llround(static_cast<double>(bytes) / 1024)) + " K"; }

// The status window (frmMessage) of the process is on the screen with its text.
bool StatusWindowShown(DWORD process) {
    // The callback captures nothing, because only such a lambda converts to the function pointer
    // EnumWindows takes. What it needs and what it finds travel in this struct through the LPARAM;
    // the call returns after the last window, so a local object lives long enough.
    struct Search {
        DWORD process;
        bool shown = false;
    } search{process};
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            auto& s = *reinterpret_cast<Search*>(data);
            // A hidden window does not count, since the window may still exist after it has left
            // the screen. The process check keeps out a window with the same text from another
            // run.
            if (ProcessOf(window) == s.process && IsWindowVisible(window) &&
                e2e::ControlByText(window, "Setup is checking for necessary disk space..."))
                s.shown = true;
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.shown;
}

// The system's text for an error code, as a run-time error carries it.
std::string SystemText(DWORD code) {
    char text[512] = {};
    // Some system messages contain placeholders such as %1. Without FORMAT_MESSAGE_IGNORE_INSERTS
    // the call would look for arguments to fill them, and none are passed. Language 0 takes the
    // system's own choice, so the expected text follows the machine's language.
    FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, text, sizeof text,
                   nullptr);
    // System messages end in a line break, which would otherwise stand between the text and what
    // the tests append to it.
    std::string message = text;
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == ' '))
        message.pop_back();
    return message;
}

// Without SS_NOPREFIX a static control takes "&" as the mark of an access key and does not draw
// it: "Tom & Jerry" would lose its ampersand. Text from the package must give false here, labels
// with a key true.
bool ShowsPrefixes(HWND label) { return !(GetWindowLongA(label, GWL_STYLE) & SS_NOPREFIX); }

// The process's copy dialog, found without a message to it, whose thread may be held.
HWND HeldCopyDialog(DWORD process) {
    struct Search {
        DWORD process;
        HWND found;
    } search{process, nullptr};
    EnumWindows(
        [](HWND w, LPARAM param) -> BOOL {
            auto* s = reinterpret_cast<Search*>(param);
            // Its destination's label and its Cancel button, and no path box (the directory
            // dialog's elements are numbered alike).
            if (ProcessOf(w) != s->process || !IsWindowVisible(w) || !GetDlgItem(w, rigwell::kLblDestFile) ||
                !GetDlgItem(w, rigwell::kCmdCopyExit) || GetDlgItem(w, rigwell::kTxtPath))
                return TRUE;
            s->found = w;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

class Destination : public FirstStage {
protected:
    void SetUp() override {
        FirstStage::SetUp();
        ForgetInstallations();
    }
    void TearDown() override {
        ShotOnFailure();
        ForgetInstallations();
        std::error_code ignored;
        fs::remove_all(fs::path("C:\\Rigwell Dest") / Name(), ignored);
        fs::remove_all("C:\\Program Files\\Sample", ignored);
        FirstStage::TearDown();
    }
    static std::string Name() { return ::testing::UnitTest::GetInstance()->current_test_info()->name(); }
    // Starts the package and passes the welcome: the begin dialog.
    HWND StartToBegin(const std::string& setupList) {
        Package(setupList);
        setup = StartFirstStage();
        HWND welcome = e2e::WaitWindow("Sample App Setup", 0, e2e::kWait, "#32770");
        if (!welcome) return nullptr;
        rigwell = ProcessOf(welcome);
        WelcomeDialog{welcome}.Ok();
        return WaitDialog("Sample App Setup", kBeginText, rigwell);
    }
    // Begins from the begin dialog on a package too big for its drive: the space dialog.
    HWND BeginToSpace(HWND begin) {
        e2e::Activate(begin);
        e2e::Key(VK_SPACE);
        return WaitDialog("Sample App Setup", "There is not enough free disk space on one or more drives.", rigwell);
    }
    // The end of a run that got past the space check: the package installed but for the files
    // named, the removal utility not started.
    void EndsInSuccess(const std::vector<std::string>& notInstalled = {}) {
        EXPECT_EQ(Dialogue(setup),
                  (std::vector<Box>{Expected("Sample App Setup", Completed("Sample App", notInstalled),
                                             notInstalled.empty() ? kStyleOk : kStyleOk + kIconExclamation)}));
        EXPECT_EQ(setup.WaitExit(), 6u);
        EXPECT_FALSE(fs::exists(kit / "RWUNINST.REC"));
    }
    Box NextBox() {
        auto box = e2e::WaitMessageBox(rigwell);
        if (!box) return {};
        last = *box;
        return {box->caption, box->text, e2e::IconName(box->icon), box->buttons};
    }
    e2e::Process setup;
    e2e::MessageBoxInfo last;
};

TEST_F(Destination, TheBeginDialogShowsTheDefaultAndItsPictureStartsTheInstallation) {
    HWND begin = StartToBegin(kSample);
    ASSERT_TRUE(begin);
    EXPECT_TRUE(e2e::ControlByText(begin, "Click this button to install Sample App software to the specified "
                                          "destination directory."));
    HWND frame = e2e::ControlByText(begin, "Directory:", "Button");
    ASSERT_TRUE(frame);
    EXPECT_TRUE(e2e::Visible(frame));
    EXPECT_TRUE(e2e::ControlByText(begin, "C:\\Program Files\\Sample\\"));
    EXPECT_TRUE(e2e::ControlByText(begin, "&Change Directory", "Button"));
    EXPECT_TRUE(e2e::ControlByText(begin, "E&xit Setup", "Button"));
    HWND picture = BeginDialog{begin}.Picture();
    ASSERT_TRUE(picture);
    EXPECT_EQ(e2e::Focused(begin), picture);
    ShotOf(begin, "rigwell-begin");

    POINT center = e2e::CenterOf(picture);
    e2e::MouseMove(center);
    e2e::MouseDown(center);
    e2e::MouseUp(center);
    EndsInSuccess();
}

TEST_F(Destination, PressingThePictureAndLeavingItStartsNothing) {
    HWND begin = StartToBegin(kSample);
    ASSERT_TRUE(begin);
    HWND picture = BeginDialog{begin}.Picture();
    ASSERT_TRUE(picture);
    const RECT raised = ScreenRect(picture);
    auto pressed = [&] {
        return ScreenRect(picture).left == raised.left + 1 && ScreenRect(picture).top == raised.top + 1;
    };
    auto isRaised = [&] { return ScreenRect(picture).left == raised.left && ScreenRect(picture).top == raised.top; };
    POINT center = e2e::CenterOf(picture);
    POINT outside{raised.left - 40, center.y};

    // Down on it, out, and up outside: the button springs back and nothing starts.
    e2e::MouseMove(center);
    e2e::MouseDown(center);
    EXPECT_TRUE(e2e::WaitFor(pressed, e2e::Millis{2000}));
    e2e::MouseMove(outside);
    EXPECT_TRUE(e2e::WaitFor(isRaised, e2e::Millis{2000}));
    e2e::MouseUp(outside);
    EXPECT_TRUE(e2e::NoMessageBox(begin));
    EXPECT_TRUE(e2e::Visible(begin));

    // Space, then Escape before its release: raised again, and nothing starts.
    ASSERT_TRUE(e2e::Activate(begin));
    ASSERT_EQ(e2e::Focused(begin), picture);
    e2e::KeyDown(VK_SPACE);
    EXPECT_TRUE(e2e::WaitFor(pressed, e2e::Millis{2000}));
    e2e::Key(VK_ESCAPE);
    EXPECT_TRUE(e2e::WaitFor(isRaised, e2e::Millis{2000}));
    e2e::KeyUp(VK_SPACE);
    EXPECT_TRUE(e2e::NoMessageBox(begin));
    EXPECT_TRUE(e2e::Visible(begin));

    // Down, out, back in and up: that is a click.
    e2e::MouseMove(center);
    e2e::MouseDown(center);
    e2e::MouseMove(outside);
    EXPECT_TRUE(e2e::WaitFor(isRaised, e2e::Millis{2000}));
    e2e::MouseMove(center);
    EXPECT_TRUE(e2e::WaitFor(pressed, e2e::Millis{2000}));
    e2e::MouseUp(center);
    EndsInSuccess();
}

TEST_F(Destination, AForcedDefaultGivesTheShortBeginDialog) {
    HWND full = StartToBegin(kSample);
    ASSERT_TRUE(full);
    const RECT fullClient = e2e::ClientSize(full);
    const RECT fullExit = e2e::ClientRectIn(e2e::ControlByText(full, "E&xit Setup", "Button"), full);
    setup.Kill();
    fs::remove(kit / "RWUNINST.REC");

    HWND begin = StartToBegin(std::string(kSample) + "ForceUseDefDir=1\r\n");
    ASSERT_TRUE(begin);
    EXPECT_TRUE(e2e::ControlByText(begin, "Click this button to install Sample App software to your computer."));
    HWND frame = e2e::ControlByText(begin, "Directory:", "Button");
    ASSERT_TRUE(frame);
    EXPECT_FALSE(e2e::Visible(frame));
    EXPECT_FALSE(e2e::Visible(e2e::ControlByText(begin, "&Change Directory", "Button")));
    // The Exit button sits at the top of the hidden frame, and the dialog is shorter by as much.
    HWND exit = e2e::ControlByText(begin, "E&xit Setup", "Button");
    const RECT exitAt = e2e::ClientRectIn(exit, begin);
    const RECT frameAt = e2e::ClientRectIn(frame, begin);
    EXPECT_EQ(exitAt.top, frameAt.top);
    EXPECT_EQ(e2e::ClientSize(begin).bottom, fullClient.bottom - (fullExit.top - exitAt.top));
    ShotOf(begin, "rigwell-begin-forced");

    e2e::Click(exit);
    EXPECT_EQ(NextBox(), Expected("Sample App Setup", "Are you sure you want to Exit?", kConfirm));
    last.Press("Yes");
    EXPECT_EQ(Dialogue(setup), Interrupted());
    EXPECT_EQ(setup.WaitExit(), 3u);
    EXPECT_EQ(Removal(), (std::vector<std::string>{RemovalCommand(3), kUndone}));
}

TEST_F(Destination, ADefaultNamingAFileLeadsToTheDirectoryDialog) {
    const std::string file = (kit / "SETUP.exe").string();
    Package("[Setup]\r\nTitle=Sample App\r\nDefaultDir=" + file + "\r\n");
    setup = StartFirstStage();
    HWND welcome = e2e::WaitWindow("Sample App Setup", 0, e2e::kWait, "#32770");
    ASSERT_TRUE(welcome);
    rigwell = ProcessOf(welcome);
    WelcomeDialog{welcome}.Ok();
    const Box noDefault =
        Expected("Setup Message",
                 "Setup was unable to determine a valid default destination directory.  You will need "
                 "to specify a destination directory.",
                 kIconQuestion + kStyleOkCancel);
    EXPECT_EQ(NextBox(), noDefault);
    last.Press("OK");

    PathDialog path{WaitDialog("Change Directory", "Enter or select a destination directory.", rigwell)};
    ASSERT_TRUE(path);
    EXPECT_EQ(path.Path(), file);
    EXPECT_EQ(e2e::Focused(path.window), path.PathBox());
    for (const char* label : {"&Path:", "&Directories:", "Dri&ves:"})
        EXPECT_TRUE(e2e::ControlByText(path.window, label)) << label;
    HWND drives = path.Drives(), dirs = path.Folders();
    ASSERT_TRUE(drives && dirs);
    // The real drives, C: chosen; the directory list opens the drive's root with its folders.
    EXPECT_GE(SendMessageA(drives, CB_GETCOUNT, 0, 0), 2);
    EXPECT_EQ(e2e::Text(drives).substr(0, 2), "c:");
    std::vector<std::string> dirItems = e2e::ListItems(dirs);
    ASSERT_FALSE(dirItems.empty());
    EXPECT_EQ(dirItems[0], "C:\\");
    EXPECT_EQ(SendMessageA(dirs, LB_GETCURSEL, 0, 0), 0);
    EXPECT_NE(std::find(dirItems.begin(), dirItems.end(), "windows"), dirItems.end());
    EXPECT_NE(std::find(dirItems.begin(), dirItems.end(), "Rigwell Kit"), dirItems.end());
    ShotOf(path.window, "rigwell-directory");

    // Another drive from the keyboard: the directory list and the path follow it.
    e2e::Activate(path.window);
    e2e::Key('V', VK_MENU);
    ASSERT_EQ(e2e::Focused(path.window), drives);
    e2e::Key('Z');
    EXPECT_TRUE(e2e::WaitFor([&] { return e2e::Text(drives).substr(0, 2) == "z:"; }, e2e::Millis{3000}));
    EXPECT_TRUE(e2e::WaitFor([&] { return path.Path().substr(0, 3) == "Z:\\"; }, e2e::Millis{3000})) << path.Path();
    dirItems = e2e::ListItems(dirs);
    ASSERT_FALSE(dirItems.empty());
    EXPECT_EQ(dirItems[0], "Z:\\");
    e2e::Key('C');
    EXPECT_TRUE(e2e::WaitFor([&] {
        auto items = e2e::ListItems(dirs);
        return !items.empty() && items[0] == "C:\\";
    }, e2e::Millis{3000}));

    // A new directory is asked about; No keeps the dialog, Yes takes it.
    const std::string chosen = "C:\\Rigwell Dest\\" + Name() + "\\New App";
    e2e::SetText(path.PathBox(), chosen);
    const Box ask = Expected("Sample App Setup",
                             "The destination directory:\n\n" + chosen +
                                 "\\\n\ndoes not exist.  Do you want the directory to be created?",
                             kIconQuestion + kStyleYesNo);
    path.Ok();
    EXPECT_EQ(NextBox(), ask);
    last.Press("No");
    ASSERT_TRUE(e2e::Settle(path.window));
    EXPECT_TRUE(e2e::Visible(path.window));
    // The focus comes back once the box has gone.
    EXPECT_TRUE(e2e::WaitFor([&] { return e2e::Focused(path.window) == path.PathBox(); }, e2e::Millis{3000}));
    path.Ok();
    EXPECT_EQ(NextBox(), ask);
    last.Press("Yes");

    HWND begin = WaitDialog("Sample App Setup", kBeginText, rigwell);
    ASSERT_TRUE(begin);
    EXPECT_TRUE(e2e::ControlByText(begin, chosen + "\\"));
    EXPECT_FALSE(fs::exists(chosen)) << "made only when copying";
    e2e::Activate(begin);
    e2e::Key(VK_SPACE);
    EndsInSuccess();
}

TEST_F(Destination, ADestinationTooLongForTheInstallCallIsRefusedWhereItIsChosen) {
    // 116 characters with the trailing backslash are what the install call serves; one more is refused.
    const std::string base = "C:\\Rigwell Dest\\" + Name() + "\\";
    const std::string fits = base + std::string(116 - base.size() - 1, 'x');
    const std::string tooLong = fits + "y";
    const auto refused = [](const std::string& dir) {
        return Expected("Invalid Directory Name",
                        "The specified directory:\n\n" + dir +
                            "\n\nis invalid, incomplete, or write protected.  Please type a full path with drive "
                            "letter; for example 'C:\\APPS'.",
                        kStyleOk + kIconExclamation);
    };
    e2e::WriteFile(kit / "disk1" / "SAMPLE.EXE", "the program");
    Package("[Setup]\r\nTitle=Sample App\r\nAppExe=SAMPLE.EXE\r\nDefaultDir=" + tooLong +
            "\r\n[Files]\r\nFile1=1,,SAMPLE.EXE,SAMPLE.EXE,$(AppPath),,,1/1/95,11,1.0\r\n");
    setup = StartFirstStage();
    HWND welcome = e2e::WaitWindow("Sample App Setup", 0, e2e::kWait, "#32770");
    ASSERT_TRUE(welcome);
    rigwell = ProcessOf(welcome);
    WelcomeDialog{welcome}.Ok();
    // The default, before anything else.
    EXPECT_EQ(NextBox(), refused(tooLong + "\\"));
    last.Press("OK");
    EXPECT_EQ(NextBox().text.substr(0, 52), "Setup was unable to determine a valid default destin");
    last.Press("OK");

    // The directory dialog: typed, refused, and the dialog stays.
    PathDialog path{WaitDialog("Change Directory", "Enter or select a destination directory.", rigwell)};
    ASSERT_TRUE(path);
    e2e::SetText(path.PathBox(), tooLong);
    path.Ok();
    EXPECT_EQ(NextBox(), refused(tooLong + "\\"));
    last.Press("OK");
    ASSERT_TRUE(e2e::Settle(path.window));
    EXPECT_TRUE(e2e::Visible(path.window));

    // At the limit it is taken, and the file really goes there.
    e2e::SetText(path.PathBox(), fits);
    path.Ok();
    EXPECT_EQ(NextBox().text, "The destination directory:\n\n" + fits +
                                  "\\\n\ndoes not exist.  Do you want the directory to be created?");
    last.Press("Yes");
    HWND begin = WaitDialog("Sample App Setup", kBeginText, rigwell);
    ASSERT_TRUE(begin);
    e2e::Activate(begin);
    e2e::Key(VK_SPACE);
    EndsInSuccess();
    EXPECT_EQ(e2e::ReadFile(fs::path(fits) / "SAMPLE.EXE"), "the program");
}

TEST_F(Destination, EnterOnAFolderOfTheListOpensItAsADoubleClickDoes) {
    BeginDialog begin{StartToBegin(kSample)};
    ASSERT_TRUE(begin);
    e2e::Click(begin.ChangeDirectory());
    PathDialog path{WaitDialog("Change Directory", "Enter or select a destination directory.", rigwell)};
    ASSERT_TRUE(path);
    ASSERT_TRUE(e2e::Activate(path.window));
    e2e::Key('D', VK_MENU);
    ASSERT_EQ(e2e::Focused(path.window), path.Folders());
    // The drive's root is open and chosen: Down chooses its first folder, and Enter opens it.
    const std::vector<std::string> items = e2e::ListItems(path.Folders());
    ASSERT_GE(items.size(), 2u);
    ASSERT_EQ(items[0], "C:\\");
    e2e::Key(VK_DOWN);
    e2e::Key(VK_RETURN);
    EXPECT_TRUE(e2e::WaitFor([&] { return path.Path() == "C:\\" + items[1]; }, e2e::Millis{3000})) << path.Path();
    EXPECT_EQ(e2e::ListItems(path.Folders())[1], items[1]);
    // Up chooses the root: Enter opens it, and takes nothing.
    e2e::Key(VK_UP);
    e2e::Key(VK_RETURN);
    EXPECT_TRUE(e2e::WaitFor([&] { return path.Path() == "C:\\"; }, e2e::Millis{3000})) << path.Path();
    EXPECT_TRUE(e2e::Visible(path.window));
    EXPECT_TRUE(e2e::NoMessageBox(path.window));

    // Anywhere else Enter is OK's: in the path box a new directory is asked about.
    const std::string chosen = "C:\\Rigwell Dest\\" + Name() + "\\By Keys";
    e2e::Key('P', VK_MENU);
    ASSERT_EQ(e2e::Focused(path.window), path.PathBox());
    e2e::SetText(path.PathBox(), chosen);
    e2e::Key(VK_RETURN);
    EXPECT_EQ(NextBox().text, "The destination directory:\n\n" + chosen +
                                  "\\\n\ndoes not exist.  Do you want the directory to be created?");
    last.Press("Yes");
    ASSERT_TRUE(e2e::WaitGone(path.window));
    EXPECT_TRUE(e2e::ControlByText(begin.window, chosen + "\\"));
    e2e::Click(begin.Exit());
    EXPECT_EQ(NextBox().text, "Are you sure you want to Exit?");
    last.Press("Yes");
    EXPECT_EQ(Dialogue(setup), Interrupted());
    EXPECT_EQ(setup.WaitExit(), 3u);
    EXPECT_EQ(Removal(), (std::vector<std::string>{RemovalCommand(3), kUndone}));
}

TEST_F(Destination, ADestinationAmongTheSourceFilesIsRefused) {
    const std::string inside = (kit / "Installed").string();
    HWND begin = StartToBegin("[Setup]\r\nTitle=Sample App\r\nDefaultDir=" + inside + "\r\n");
    ASSERT_TRUE(begin);
    const auto refused = [](const std::string& dir) {
        return Expected("Sample App Setup",
                        "The specified directory:\n" + dir +
                            "\nis in the Setup source files directory.  Please type a different directory.",
                        kIconExclamation);
    };
    e2e::Activate(begin);
    e2e::Key(VK_SPACE);
    EXPECT_EQ(NextBox(), refused(inside + "\\"));
    last.Press("OK");
    ASSERT_TRUE(e2e::Settle(begin));
    EXPECT_TRUE(e2e::Visible(begin));

    e2e::Click(BeginDialog{begin}.ChangeDirectory());
    PathDialog path{WaitDialog("Change Directory", "Enter or select a destination directory.", rigwell)};
    ASSERT_TRUE(path);
    const std::string other = (kit / "Other").string();
    e2e::SetText(path.PathBox(), other);
    path.Ok();
    EXPECT_EQ(NextBox().text, "The destination directory:\n\n" + other +
                                  "\\\n\ndoes not exist.  Do you want the directory to be created?");
    last.Press("Yes");
    EXPECT_EQ(NextBox(), refused(other + "\\"));
    last.Press("OK");
    ASSERT_TRUE(e2e::Settle(path.window));
    EXPECT_TRUE(e2e::Visible(path.window));

    // Cancel goes back to the begin dialog with the destination unchanged.
    path.Cancel();
    EXPECT_TRUE(e2e::WaitGone(path.window));
    EXPECT_TRUE(e2e::ControlByText(begin, inside + "\\"));
    e2e::Click(e2e::ControlByText(begin, "E&xit Setup", "Button"));
    EXPECT_EQ(NextBox(), Expected("Sample App Setup", "Are you sure you want to Exit?", kConfirm));
    last.Press("Yes");
    EXPECT_EQ(Dialogue(setup), Interrupted());
    EXPECT_EQ(setup.WaitExit(), 3u);
    EXPECT_EQ(Removal(), (std::vector<std::string>{RemovalCommand(3), kUndone}));
}

// The texts of frmDskSpace's rows: every visible label between the headings and the buttons,
// in reading order.
std::vector<std::string> SpaceRows(HWND space) {
    std::vector<e2e::Control> cells;
    // The rows have no names to find them by, so they are taken by position: entirely below the
    // "Drive" heading and entirely above the "&Install Now" button.
    RECT heading = e2e::ClientRectIn(e2e::ControlByText(space, "Drive"), space);
    RECT buttons = e2e::ClientRectIn(e2e::ControlByText(space, "&Install Now", "Button"), space);
    for (const auto& c : e2e::Controls(space))
        if (c.className == "Static" && c.visible && c.rect.top > heading.bottom && c.rect.bottom < buttons.top)
            cells.push_back(c);
    // Sorts by the top edge and then by the left one, which needs the cells of a row to share
    // exactly the same top. Two drives give eight texts, four for the first row and then four for
    // the second, as RowsOfZ lists them.
    std::sort(cells.begin(), cells.end(), [](const e2e::Control& a, const e2e::Control& b) {
        return a.rect.top != b.rect.top ? a.rect.top < b.rect.top : a.rect.left < b.rect.left;
    });
    std::vector<std::string> texts;
    for (const auto& c : cells) texts.push_back(c.text);
    return texts;
}

// File lines "File<n>" from n = `next` on, of files of 2,147,483,647 bytes each as the list
// says, that need more than drive Z: has free; `bytes` grows by what they need there and
// `next` is the number after them. Each file is put on `disk`, one byte long.
std::string MoreThanZHas(int& next, int64_t& bytes, const fs::path& disk) {
    constexpr int64_t kLargest = 2147483647;
    std::string lines;
    for (int64_t needed = FreeOn("Z:\\") + (1ll << 30); needed > 0; needed -= kLargest, ++next) {
        std::string name = "FILL" + std::to_string(next) + ".DAT";
        e2e::WriteFile(disk / name, "f");
        lines += "File" + std::to_string(next) + "=1,," + name + "," + name + ",$(AppPath),,,1/1/95," +
                 std::to_string(kLargest) + "\r\n";
        bytes += Rounded(kLargest, "Z:\\");
    }
    return lines;
}

// A figure of the space dialog ("12 K") in kilobytes.
int64_t KilobytesIn(const std::string& text) { return std::stoll(text); }

// The rows shown when drive Z: alone needs `required` bytes: C: and Z:, each with what it
// needs, what it has free (as the drive had about then: other programs write on the same
// disk) and what it lacks.
void ExpectRowsOfZ(HWND space, int64_t required) {
    constexpr int64_t kWhile = 1ll << 20;  // a gigabyte written or freed meanwhile, in kilobytes
    const std::vector<std::string> rows = SpaceRows(space);
    ASSERT_EQ(rows.size(), 8u);
    EXPECT_EQ(std::vector<std::string>({rows[0], rows[1], rows[3], rows[4], rows[5]}),
              (std::vector<std::string>{"C:", "0 K", "0 K", "Z:", Kilobytes(required)}));
    EXPECT_NEAR(KilobytesIn(rows[2]), FreeOn("C:\\") / 1024, kWhile) << rows[2];
    EXPECT_NEAR(KilobytesIn(rows[6]), FreeOn("Z:\\") / 1024, kWhile) << rows[6];
    EXPECT_NEAR(KilobytesIn(rows[7]), KilobytesIn(rows[5]) - KilobytesIn(rows[6]), 1) << rows[7];
}

TEST_F(Destination, ADriveShortOfSpaceShowsTheDrivesAndTheWaysOn) {
    // More than drive Z: has free.
    const std::string dest = "Z:\\rigwell-e2e-" + Name();
    int64_t required = Rounded(2000000000, "Z:\\") + Rounded(1500000000, "Z:\\");
    int next = 3;
    const std::string fill = MoreThanZHas(next, required, kit / "disk1");
    HWND begin = StartToBegin("[Setup]\r\nTitle=Sample App\r\nDefaultDir=" + dest +
                              "\r\n[Files]\r\nFile1=1,,A.DAT,A.DAT,$(AppPath),,,1/1/95,2000000000\r\n"
                              "File2=1,,B.DAT,B.DAT,$(AppPath),,,1/1/95,1500000000\r\n" + fill);
    ASSERT_TRUE(begin);

    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        HWND space = BeginToSpace(begin);
        ASSERT_TRUE(space);
        ExpectRowsOfZ(space, required);
        for (const char* label : {"Space Required", "Space Available", "Space Needed", "&Change Drive", "E&xit Setup"})
            EXPECT_TRUE(e2e::ControlByText(space, label)) << label;
        if (round == 1) {
            ShotOf(space, "rigwell-disk-space");
            // Change Drive: the begin dialog again, with the same destination.
            e2e::Click(e2e::ControlByText(space, "&Change Drive", "Button"));
            begin = WaitDialog("Sample App Setup", kBeginText, rigwell);
            ASSERT_TRUE(begin);
            EXPECT_TRUE(e2e::ControlByText(begin, dest + "\\"));
        } else {
            e2e::Click(e2e::ControlByText(space, "&Install Now", "Button"));
        }
    }
    // The package holds neither of the first two files: each is asked for, and ignored.
    for (const char* file : {"A.DAT", "B.DAT"}) {
        EXPECT_EQ(NextBox(), (Box{"Setup Message",
                                  "Could not open the file named:\n\n" + (kit / "disk1" / file).string(),
                                  "exclamation",
                                  {"&Abort", "&Retry", "&Ignore"}}));
        last.Press("Ignore");
    }
    EndsInSuccess({dest + "\\A.DAT", dest + "\\B.DAT"});
    std::error_code ignored;
    fs::remove_all(dest, ignored);
}

// Rigwell's windows with the screen at 96 and 144 dots per inch: each is its layout made
// larger by the screen's resolution, shows its texts whole, and is taken as a picture
// (e2e-shots/rigwell-<window>-<dpi>dpi.png).
class InstallerResolution : public Destination, public ::testing::WithParamInterface<int> {
protected:
    // Twips of the layout in pixels of this screen.
    int At(int twips) const { return MulDiv(twips, GetParam(), 1440); }
    std::string ShotName(const char* window) const {
        return std::string("rigwell-") + window + "-" + std::to_string(GetParam()) + "dpi";
    }
    // The window's client area is `width` twips wide, none of these elements cuts its text
    // off, and the window is taken as a picture.
    void ExpectWhole(HWND window, const char* name, int width, std::initializer_list<int> ids) {
        ASSERT_TRUE(window) << name;
        ASSERT_TRUE(e2e::Activate(window)) << name;
        ASSERT_TRUE(e2e::Settle(window)) << name;
        EXPECT_NEAR(e2e::ClientSize(window).right, At(width), 1) << name;
        for (int id : ids) {
            HWND element = e2e::ControlById(window, id);
            ASSERT_TRUE(element) << name << " " << id;
            EXPECT_FALSE(e2e::TextClipped(element)) << name << " " << id << " \"" << e2e::Text(element) << "\"";
        }
        ShotOf(window, ShotName(name));
    }
};

TEST_P(InstallerResolution, EveryWindowShowsItsTextsWhole) {
    e2e::LogPixels resolution(GetParam());
    // The program held while the copy dialog shows it, and more than drive Z: has free.
    SetEnvironmentVariableA("RWKIT32_SLOW_ACTION", "SAMPLE.EXE");
    const std::string dest = "Z:\\rigwell-e2e-resolution-" + std::to_string(GetParam());
    e2e::WriteFile(kit / "disk1" / "SAMPLE.EXE", "the program");
    int64_t required = Rounded(11, "Z:\\");
    int next = 2;
    const std::string fill = MoreThanZHas(next, required, kit / "disk1");
    Package("[Setup]\r\nTitle=Sample App\r\nAppExe=SAMPLE.EXE\r\nDefaultDir=" + dest +
            "\r\n[Files]\r\nFile1=1,,SAMPLE.EXE,SAMPLE.EXE,$(AppPath),,,1/1/95,11,1.0\r\n" + fill);
    setup = StartFirstStage();
    HWND welcome = e2e::WaitWindow("Sample App Setup", 0, e2e::kWait, "#32770");
    ASSERT_TRUE(welcome);
    rigwell = ProcessOf(welcome);
    ExpectWhole(welcome, "welcome", 6480, {rigwell::kLblWelcome, rigwell::kCmdOK, rigwell::kCmdExit});
    WelcomeDialog{welcome}.Ok();

    BeginDialog begin{WaitDialog("Sample App Setup", kBeginText, rigwell)};
    ExpectWhole(begin.window, "begin", 6930, {rigwell::kLblBegin, rigwell::kCmdChDir, rigwell::kBeginExit});
    // The picture drawn for the resolution: 64 pixels at 96 dots per inch.
    EXPECT_EQ(e2e::ClientSize(begin.Picture()).right, MulDiv(64, GetParam(), 96));

    e2e::Click(begin.ChangeDirectory());
    PathDialog path{WaitDialog("Change Directory", "Enter or select a destination directory.", rigwell)};
    ExpectWhole(path.window, "directory", 5490,
                {rigwell::kLblPath, rigwell::kLblDirs, rigwell::kLblDrives, rigwell::kPathOK, rigwell::kPathCancel});
    path.Cancel();
    ASSERT_TRUE(e2e::WaitGone(path.window));

    // The focus stayed on "&Change Directory": the picture is clicked.
    const POINT center = e2e::CenterOf(begin.Picture());
    e2e::MouseMove(center);
    e2e::MouseDown(center);
    e2e::MouseUp(center);
    HWND space = WaitDialog("Sample App Setup", "There is not enough free disk space on one or more drives.", rigwell);
    ExpectWhole(space, "disk-space", 5355 - 2 * GetSystemMetrics(SM_CXFIXEDFRAME) * 1440 / GetParam(),
                {rigwell::kLblNoSpace, rigwell::kLblDiskH, rigwell::kLblReqH, rigwell::kLblAvailH, rigwell::kLblNeedH,
                 rigwell::kLblDisk + 1, rigwell::kLblReq + 1, rigwell::kLblAvail + 1, rigwell::kLblNeed + 1,
                 rigwell::kCmdChgDrv, rigwell::kCmdInstall, rigwell::kCmdSpaceExit});
    e2e::Click(e2e::ControlById(space, rigwell::kCmdInstall));

    // The copy dialog while the library holds the run: its thread is not asked anything.
    ASSERT_TRUE(e2e::WaitFor([&] { return HeldCopyDialog(rigwell) != nullptr; }, e2e::Millis{20000}));
    Sleep(300);
    HWND copy = HeldCopyDialog(rigwell);
    ASSERT_TRUE(copy);
    RECT client{};
    GetClientRect(copy, &client);
    EXPECT_EQ(client.right, At(5910));
    Shot(ShotName("copy"));
    EndsInSuccess();
    SetEnvironmentVariableA("RWKIT32_SLOW_ACTION", nullptr);
    std::error_code ignored;
    fs::remove_all(dest, ignored);
}

INSTANTIATE_TEST_SUITE_P(Dpi, InstallerResolution, ::testing::Values(96, 144),
                         [](const auto& p) { return std::to_string(p.param) + "dpi"; });

TEST_F(Destination, ASplitFileAtTheEndOfTheListAndChangeDrive) {
    // More than drive Z: has free: the space dialog and its "&Change Drive" come up.
    const std::string dest = "Z:\\rigwell-e2e-" + Name();
    int64_t required = Rounded(2000000000, "Z:\\") + Rounded(1500000000, "Z:\\");
    int next = 2;
    std::string list = "[Setup]\r\nTitle=Sample App\r\nDefaultDir=" + dest +
                       "\r\n[Files]\r\nFile1=1,,A.DAT,A.DAT,$(AppPath),,,1/1/95,2000000000\r\n" +
                       MoreThanZHas(next, required, kit / "disk1");
    list += "File" + std::to_string(next) + "=2,x,PART.1,PART.DAT,$(AppPath),,,1/1/95,1500000000\r\n";

    // Complete, the split file counts alike before "&Change Drive" and after it.
    HWND begin = StartToBegin(list + "File" + std::to_string(next + 1) + "=3,,PART.2,PART.DAT\r\n");
    ASSERT_TRUE(begin);
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        HWND space = BeginToSpace(begin);
        ASSERT_TRUE(space);
        ExpectRowsOfZ(space, required);
        e2e::Click(e2e::ControlByText(space, round == 1 ? "&Change Drive" : "E&xit Setup", "Button"));
        if (round == 1) {
            begin = WaitDialog("Sample App Setup", kBeginText, rigwell);
            ASSERT_TRUE(begin);
        }
    }
    EXPECT_EQ(NextBox(), Expected("Sample App Setup", "Are you sure you want to Exit?", kConfirm));
    last.Press("Yes");
    EXPECT_EQ(Dialogue(setup).size(), 2u);
    EXPECT_EQ(setup.WaitExit(), 3u);
    fs::remove(kit / "RWUNINST.REC");

    // Without its last piece, the list's last line is refused by the first pass, before the
    // space dialog and before anything is copied.
    begin = StartToBegin(list);
    ASSERT_TRUE(begin);
    e2e::Activate(begin);
    e2e::Key(VK_SPACE);
    EXPECT_EQ(NextBox(), Expected("Sample App Setup",
                                  WindowsList() + "\n\nInvalid line in setup information file!\n\nSection:  Files\n"
                                                  "2,x,PART.1,PART.DAT,$(AppPath),,,1/1/95,1500000000",
                                  kIconStop));
    last.Press("OK");
    EXPECT_EQ(Dialogue(setup),
              (std::vector<Box>{
                  Expected("Sample App Setup", "Sample App Setup was not completed successfully.", kIconStop),
                  Expected("Sample App Setup", kAnnounce, kIconInformation),
              }));
    EXPECT_EQ(setup.WaitExit(), 5u);
    EXPECT_EQ(Removal(), (std::vector<std::string>{RemovalCommand(1), kUndone}));
    EXPECT_FALSE(fs::exists(dest)) << "nothing made";
}

TEST_F(Destination, AnInvalidFileLineEndsTheRunWithItsMessage) {
    const std::string line = "1,,SAMPLE.EXE,SAMPLE.EXE,$(AppPath),,maybe,1/1/95,10";
    HWND begin = StartToBegin(std::string(kSample) + "[Files]\r\nFile1=" + line + "\r\n");
    ASSERT_TRUE(begin);
    e2e::Activate(begin);
    e2e::Key(VK_SPACE);
    EXPECT_EQ(
        NextBox(),
        Expected("Sample App Setup",
                 WindowsList() + "\n\nInvalid line in setup information file!\n\nSection:  Files\n" + line, kIconStop));
    last.Press("OK");
    // The status window of the disk-space pass has gone before the final message.
    EXPECT_EQ(NextBox(), Expected("Sample App Setup", "Sample App Setup was not completed successfully.", kIconStop));
    EXPECT_FALSE(StatusWindowShown(rigwell));
    Shot("rigwell-invalid-line-final");
    last.Press("OK");
    EXPECT_EQ(Dialogue(setup), (std::vector<Box>{Expected("Sample App Setup", kAnnounce, kIconInformation)}));
    EXPECT_EQ(setup.WaitExit(), 5u);
    EXPECT_EQ(Removal(), (std::vector<std::string>{RemovalCommand(1), kUndone}));
}

TEST_F(FirstStage, ShowsTheBackdropAndWelcome) {
    Package(kSample);
    auto setup = StartFirstStage();
    HWND backdrop = e2e::WaitWindow("Sample App Setup", 0, e2e::kWait, "RigwellBackdrop");
    ASSERT_TRUE(backdrop);
    HWND welcome = e2e::WaitWindow("Sample App Setup", 0, e2e::kWait, "#32770");
    ASSERT_TRUE(welcome);
    rigwell = ProcessOf(welcome);
    EXPECT_TRUE(e2e::ControlByText(welcome, "Welcome to the Sample App installation program."));
    EXPECT_TRUE(
        e2e::ControlByText(welcome,
                           "Setup cannot install system files or update shared files if they are in use.  "
                           "Before proceeding, we recommend that you close any applications you may be running."));
    ASSERT_TRUE(e2e::ControlByText(welcome, "OK", "Button"));
    ASSERT_TRUE(e2e::ControlByText(welcome, "E&xit Setup", "Button"));

    // The backdrop covers the screen, fading from light to dark blue, with the title in white.
    EXPECT_TRUE(e2e::WaitPainted(backdrop));
    ShotOf(welcome, "rigwell-welcome");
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
}

TEST_F(FirstStage, LeavingFromTheWelcomeAsksFirst) {
    Package(kSample);
    auto setup = StartFirstStage();
    HWND welcome = e2e::WaitWindow("Sample App Setup", 0, e2e::kWait, "#32770");
    ASSERT_TRUE(welcome);
    rigwell = ProcessOf(welcome);
    const Box confirm = Expected("Sample App Setup", "Are you sure you want to Exit?", kConfirm);

    WelcomeDialog{welcome}.Exit();
    auto box = e2e::WaitMessageBox(rigwell);
    ASSERT_TRUE(box);
    EXPECT_EQ((Box{box->caption, box->text, e2e::IconName(box->icon), box->buttons}), confirm);
    box->Press("No");
    EXPECT_TRUE(e2e::NoMessageBox(welcome));
    EXPECT_TRUE(e2e::Visible(welcome));

    // Closing the dialog asks the same; Yes leaves.
    PostMessageA(welcome, WM_CLOSE, 0, 0);
    std::vector<Box> expected{confirm};
    for (const Box& b : Interrupted()) expected.push_back(b);
    EXPECT_EQ(Dialogue(setup, {"Yes"}), expected);
    EXPECT_EQ(setup.WaitExit(), 3u);
    EXPECT_EQ(Removal(), (std::vector<std::string>{RemovalCommand(3), kUndone}));
}

TEST_F(Destination, ATitleWithAnAmpersandIsShownAsItIs) {
    const std::string dir = "C:\\Rigwell Dest\\" + Name() + "\\Tom & Jerry";
    Package("[Setup]\r\nTitle=Tom & Jerry\r\nDefaultDir=" + dir + "\r\n");
    setup = StartFirstStage();
    HWND welcome = e2e::WaitWindow("Tom & Jerry Setup", 0, e2e::kWait, "#32770");
    ASSERT_TRUE(welcome);
    rigwell = ProcessOf(welcome);
    HWND greeting = e2e::ControlByText(welcome, "Welcome to the Tom & Jerry installation program.");
    ASSERT_TRUE(greeting);
    EXPECT_FALSE(ShowsPrefixes(greeting));
    ShotOf(welcome, "rigwell-welcome-ampersand");
    WelcomeDialog{welcome}.Ok();

    HWND begin = WaitDialog("Tom & Jerry Setup", kBeginText, rigwell);
    ASSERT_TRUE(begin);
    const std::string install =
        "Click this button to install Tom & Jerry software to the specified destination directory.";
    for (const std::string& text : {install, dir + "\\"}) {
        HWND label = e2e::ControlByText(begin, text);
        ASSERT_TRUE(label) << text;
        EXPECT_FALSE(ShowsPrefixes(label)) << text;
    }
    ShotOf(begin, "rigwell-begin-ampersand");

    // The directory dialog's labels keep their keys.
    e2e::Click(e2e::ControlByText(begin, "&Change Directory", "Button"));
    HWND path = WaitDialog("Change Directory", "Enter or select a destination directory.", rigwell);
    ASSERT_TRUE(path);
    for (const char* label : {"&Path:", "&Directories:", "Dri&ves:"}) {
        ASSERT_TRUE(e2e::ControlByText(path, label)) << label;
        EXPECT_TRUE(ShowsPrefixes(e2e::ControlByText(path, label))) << label;
    }
    e2e::Click(e2e::ControlByText(path, "Cancel", "Button"));
    ASSERT_TRUE(e2e::WaitGone(path));
    e2e::Click(e2e::ControlByText(begin, "E&xit Setup", "Button"));
    EXPECT_EQ(NextBox(), Expected("Tom & Jerry Setup", "Are you sure you want to Exit?", kConfirm));
    last.Press("Yes");
    EXPECT_EQ(Dialogue(setup).size(), 2u);
    EXPECT_EQ(setup.WaitExit(), 3u);
}

// The test session maps S: to an empty folder.
constexpr char kEmptyDrive[] = "S:\\";

TEST_F(Destination, TheRootOfAnEmptyDriveIsTakenWithoutAskingToCreateIt) {
    WIN32_FIND_DATAA found;
    ASSERT_EQ(FindFirstFileA("S:\\*.*", &found), INVALID_HANDLE_VALUE);
    ASSERT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND)) << "S: is not an empty drive";
    HWND begin = StartToBegin(kSample);
    ASSERT_TRUE(begin);
    e2e::Click(BeginDialog{begin}.ChangeDirectory());
    PathDialog path{WaitDialog("Change Directory", "Enter or select a destination directory.", rigwell)};
    ASSERT_TRUE(path);
    ASSERT_TRUE(path.PathBox());

    // A directory that is missing on it is still asked about.
    e2e::SetText(path.PathBox(), "S:\\New App");
    path.Ok();
    EXPECT_EQ(NextBox(), Expected("Sample App Setup",
                                  "The destination directory:\n\nS:\\New App\\\n\ndoes not exist.  Do you want the "
                                  "directory to be created?",
                                  kIconQuestion + kStyleYesNo));
    last.Press("No");
    EXPECT_TRUE(e2e::WaitFor([&] { return e2e::Focused(path.window) == path.PathBox(); }, e2e::Millis{3000}));

    e2e::SetText(path.PathBox(), kEmptyDrive);
    path.Ok();
    EXPECT_TRUE(e2e::NoMessageBox(begin));
    ASSERT_TRUE(e2e::WaitGone(path.window));
    EXPECT_TRUE(e2e::ControlByText(begin, kEmptyDrive));
    e2e::Click(e2e::ControlByText(begin, "E&xit Setup", "Button"));
    EXPECT_EQ(NextBox(), Expected("Sample App Setup", "Are you sure you want to Exit?", kConfirm));
    last.Press("Yes");
    EXPECT_EQ(Dialogue(setup).size(), 2u);
    EXPECT_EQ(setup.WaitExit(), 3u);
}

TEST_F(FirstStage, WithoutTheLibraryANoToLeavingStillGoesOn) {
    fs::remove(kit / "RWKIT32.dll");
    Package(kSample);
    auto setup = StartFirstStage();
    HWND welcome = e2e::WaitWindow("Sample App Setup", 0, e2e::kWait, "#32770");
    ASSERT_TRUE(welcome);
    rigwell = ProcessOf(welcome);

    // No to leaving: the welcome stays as it was.
    WelcomeDialog{welcome}.Exit();
    auto box = e2e::WaitMessageBox(rigwell);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text, "Are you sure you want to Exit?");
    box->Press("No");
    EXPECT_TRUE(e2e::NoMessageBox(welcome));
    EXPECT_TRUE(e2e::Visible(welcome));

    // The default destination needs the library: Cancel after the error, and No to quitting
    // runs the failing statement again; Yes then ends the run.
    WelcomeDialog{welcome}.Ok();
    const std::string missing = SystemText(ERROR_MOD_NOT_FOUND);
    const Box unexpected = Expected("Sample App Setup", missing + "\n\nAn unexpected setup error has occurred!",
                                    kIconExclamation + kStyleRetryCancel);
    const Box quit = Expected("Setup Message",
                              "Setup is not yet complete.\n\nIf you quit now, this product will not be correctly "
                              "installed.\n\nQuit the setup of this product?",
                              kConfirm);
    EXPECT_EQ(Dialogue(setup, {"Cancel", "No", "Cancel", "Yes"}),
              (std::vector<Box>{unexpected, quit, unexpected, quit,
                                Expected("Sample App Setup",
                                         "Sample App Setup was interrupted before your new software was fully "
                                         "installed.\n\nYou can run Sample App Setup in its entirety at a later time "
                                         "to complete the installation.",
                                         kIconStop),
                                Expected("Sample App Setup", kAnnounce, kIconInformation),
                                Expected("Sample App Setup",
                                         missing + "\n\nError attempting to run the application removal program to "
                                                   "remove temporary installation files.",
                                         kIconExclamation)}));
    EXPECT_EQ(setup.WaitExit(), 4u);
}

}  // namespace
