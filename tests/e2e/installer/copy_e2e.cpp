// Rigwell copying a package: from a folder with the bar shown, again over what it installed,
// from three disks in drive A:, and as on Windows 95. Every box of the run read and answered.
#include "rigwell_kit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using rigwell_kit::LogRecords;
using rigwell_kit::SharedCount;
using rigwell_kit::Shot;
using rigwell_kit::ShotOf;
using rigwell_kit::TempFolder;

const fs::path kBuilt = rigwell_kit::BuiltKit();
const char kApp[] = "Sample App Setup";
const char kBegin[] = "Begin the installation by clicking the button below.";

// The defaulted comparison takes in all three members, so a renamed or swapped button fails a test
// as surely as a wrong text.
struct Box {
    std::string caption, text;
    std::vector<std::string> buttons;
    bool operator==(const Box&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const Box& b) {
        out << "{\"" << b.caption << "\", \"" << b.text << "\",";
        for (const auto& button : b.buttons) out << " [" << button << "]";
        return out << "}";
    }
};

// The notes given to the actions of files in a log, as "note | data".
std::vector<std::string> FileNotes(const fs::path& log) {
    std::vector<std::string> notes;
    for (const auto& r : LogRecords(log))
        // The notes of what became of the file; those that say how to undo it are another matter.
        if (r[0] == "ACTIONNOTE" && r.size() == 4 && r[2].find("File") != std::string::npos && r[1].rfind("File ", 0) == 0)
            notes.push_back(r[1] + " | " + r[3]);
    return notes;
}


// An installation disk with the program and the stand-ins, a destination for this test alone.
class Copying : public ::testing::Test {
protected:
    void SetUp() override {
        name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        kit = fs::path("C:\\Rigwell Kit") / name;
        dest = fs::path("C:\\Rigwell Dest") / name;
        fs::remove_all(kit);
        fs::remove_all(dest);
        fs::create_directories(kit / "disk1");
        for (const char* file : {"Rigwell.exe", "RWKIT32.dll", "RWUNINST.exe", "SETUP.exe", "CLIREG32.exe"})
            fs::copy_file(kBuilt / file, kit / file);
        rigwell_kit::ForgetInstallations();
        rigwell_kit::ForgetRuns();
    }
    void TearDown() override {
        rigwell_kit::ShotOnFailure();
        rigwell_kit::ForgetInstallations();
        rigwell_kit::ForgetRuns();
        SetEnvironmentVariableA("RWKIT32_PLATFORM", nullptr);
        SetEnvironmentVariableA("RWKIT32_SLOW_ACTION", nullptr);
        std::error_code ignored;
        fs::remove_all(kit, ignored);
        fs::remove_all(dest, ignored);
        rigwell_kit::ForgetSharedCounts({(dest / "SAMPLE.DLL").string(), (dest / "DATA.DLL").string()});
    }
    std::string Setup(const std::string& files) const {
        return "[Setup]\r\nTitle=Sample App\r\nAppExe=SAMPLE.EXE\r\nDefaultDir=" + dest.string() + "\r\n[Files]\r\n" +
               files;
    }
    // Starts the first stage on the package folder and passes the welcome: the begin dialog.
    HWND StartToBegin(const fs::path& package) {
        setup = e2e::Process::Start("\"" + (kit / "SETUP.exe").string() + "\" \"" + package.string() + "\"", kit);
        HWND welcome = e2e::WaitWindow(kApp, 0, e2e::kWait, "#32770");
        if (!welcome) return nullptr;
        GetWindowThreadProcessId(welcome, &rigwell);
        rigwell_kit::WelcomeDialog{welcome}.Ok();
        HWND begin = nullptr;
        e2e::WaitFor([&] {
            begin = e2e::FindTopWindow(kApp, rigwell, "#32770");
            return begin && e2e::ControlByText(begin, kBegin);
        });
        return begin;
    }
    // ... and starts copying.
    bool StartCopying(const fs::path& package) {
        HWND begin = StartToBegin(package);
        if (!begin) return false;
        e2e::Activate(begin);
        e2e::Key(VK_SPACE);
        return true;
    }
    Box NextBox() {
        auto box = e2e::WaitMessageBox(rigwell);
        if (!box) return {};
        last = *box;
        return {box->caption, box->text, box->buttons};
    }
    // A library without its registration routine, after the copying: given up with Ignore.
    void IgnoresTheUnregistrableLibrary() {
        const std::string file = (dest / "SAMPLE.DLL").string();
        EXPECT_EQ(NextBox(), (Box{kApp, "An error occurred while registering the file '" + file + "'",
                                  {"&Abort", "&Retry", "&Ignore"}}));
        last.Press("Ignore");
    }
    // The end of a run that got past the copying, naming the files that were not installed.
    void EndsInSuccess(const std::vector<std::string>& notInstalled = {}, const char* shot = nullptr) {
        EXPECT_EQ(NextBox(), (Box{kApp, rigwell_kit::Completed("Sample App", notInstalled), {"OK"}}));
        EXPECT_EQ(last.icon, notInstalled.empty() ? e2e::Icon::None : e2e::Icon::Exclamation);
        if (shot) Shot(shot);
        last.Press("OK");
        EXPECT_EQ(setup.WaitExit(), 6u);
    }

    std::string name;
    fs::path kit, dest;
    e2e::Process setup;
    // Owner of the welcome dialog, set by StartCopying; 0 until then.
    DWORD rigwell = 0;
    e2e::MessageBoxInfo last;
};

// Takes the disk out of drive A:: the files go from the folder behind it.
void EmptyDriveA() {
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA("A:\\*", &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            DeleteFileA((std::string("A:\\") + found.cFileName).c_str());
    } while (FindNextFileA(search, &found));
    FindClose(search);
}

// The process's visible dialog, found without a message to it: its thread may be held. The
// system keeps a top window's caption, which another process reads without asking it.
HWND HeldDialog(DWORD process) {
    struct Search {
        DWORD process;
        HWND found;
    } search{process, nullptr};
    EnumWindows(
        [](HWND w, LPARAM param) -> BOOL {
            auto* s = reinterpret_cast<Search*>(param);
            DWORD owner = 0;
            GetWindowThreadProcessId(w, &owner);
            char cls[32] = {}, caption[64] = {};
            GetClassNameA(w, cls, sizeof cls);
            GetWindowTextA(w, caption, sizeof caption);
            if (!IsWindowVisible(w) || owner != s->process || std::string(cls) != "#32770" ||
                std::string(caption) != kApp)
                return TRUE;
            s->found = w;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

TEST_F(Copying, APackageInstallsWithTheBarAndASecondRunKeepsWhatIsUpToDate) {
    fs::path disk = kit / "disk1";
    fs::copy_file(kBuilt / "VERSIONED2.dll", disk / "SAMPLE.EXE");
    fs::copy_file(kBuilt / "VERSIONED1.dll", disk / "SAMPLE.DLL");
    e2e::WriteFile(disk / "README.TXT", "Read me.\r\n");
    e2e::WriteFile(disk / "BIG.DAT", std::string(1u << 20, 'b'));
    SetEnvironmentVariableA("RWKIT32_SLOW_ACTION", "BIG.DAT");
    e2e::WriteFile(
        disk / "SETUP.LST",
        Setup("File1=1,,SAMPLE.EXE,SAMPLE.EXE,$(AppPath),,,1/1/95,40960\r\n"
              "File2=1,,SAMPLE.DLL,SAMPLE.DLL,$(AppPath),$(DLLSELFREGISTER),$(Shared),1/1/95,40960,1.0.0.0\r\n"
              "File3=1,,BIG.DAT,BIG.DAT,$(AppPath)Data,,,1/1/95,40960\r\n"
              "File4=1,,README.TXT,README.TXT,$(AppPath)Docs,,,1/1/95,40960\r\n"));
    ASSERT_TRUE(StartCopying(disk));

    // The library holds the run for a while once the third file's action is logged: the
    // dialog shows that file, and the bar the two before it.
    const std::string big = (dest / "Data" / "BIG.DAT").string();
    ASSERT_TRUE(e2e::WaitFor(
        [&] {
            for (const auto& r : LogRecords(rigwell_kit::FirstRunLog()))
                if (r[0] == "ACTION" && r.size() == 3 && r[2] == "\"" + big + "\"") return true;
            return false;
        },
        e2e::Millis{20000}));
    HWND copy = HeldDialog(rigwell);
    ASSERT_TRUE(copy);
    ShotOf(copy, "rigwell-copy");
    // picStatus at 168,708 twips, 5592 by 384, inside its 2-pixel border: the left half dark blue.
    e2e::Image bar = e2e::CaptureClient(copy);
    const int top = 708 / 15 + 2 + 3, left = 168 / 15 + 2, width = 5592 / 15 - 4;
    EXPECT_EQ(bar.At(left + width / 10, top), 0x000080u);
    EXPECT_EQ(bar.At(left + width * 9 / 10, top), 0xFFFFFFu);
    IgnoresTheUnregistrableLibrary();
    EndsInSuccess();

    EXPECT_EQ(e2e::ReadFile(dest / "SAMPLE.EXE"), e2e::ReadFile(disk / "SAMPLE.EXE"));
    EXPECT_EQ(e2e::ReadFile(dest / "SAMPLE.DLL"), e2e::ReadFile(disk / "SAMPLE.DLL"));
    EXPECT_EQ(e2e::ReadFile(dest / "Docs" / "README.TXT"), "Read me.\r\n");
    EXPECT_EQ(fs::file_size(big), 1u << 20);
    SetEnvironmentVariableA("RWKIT32_SLOW_ACTION", nullptr);
    EXPECT_EQ(SharedCount((dest / "SAMPLE.DLL").string()), 1);
    const std::string copied = "File was not found or was an older version -- new file copied | \"";
    const std::vector<std::string> files = {(dest / "SAMPLE.EXE").string(), (dest / "SAMPLE.DLL").string(), big,
                                            (dest / "Docs" / "README.TXT").string()};
    std::vector<std::string> expected;
    for (const auto& f : files) expected.push_back(copied + f + "\"");
    // The log went into the application directory at the end.
    EXPECT_EQ(FileNotes(dest / "RWUNINST.LOG"), expected);

    // Again over it: asked before replacing, then every file kept and counted once more.
    ASSERT_TRUE(StartCopying(disk));
    EXPECT_EQ(NextBox(), (Box{kApp,
                              "Setup is about to replace a pre-existing file(s).  This may cause loss of data for an "
                              "existing application.\n\nCancel setup?",
                              {"&Yes", "&No"}}));
    last.Press("No");
    EXPECT_EQ(NextBox(), (Box{kApp,
                              "Installing over an existing installation without first removing it may damage that "
                              "installation or cause future attempts to remove the installation to fail.\n\nAre you "
                              "sure you want to continue?",
                              {"&Yes", "&No"}}));
    last.Press("Yes");
    // An up-to-date file is registered again.
    IgnoresTheUnregistrableLibrary();
    EndsInSuccess();
    const std::string kept = "File currently on disk was already up to date | \"";
    expected.clear();
    for (const auto& f : files) expected.push_back(kept + f + "\"");
    EXPECT_EQ(FileNotes(dest / "RWUNINST.000"), expected);
    EXPECT_EQ(rigwell_kit::LoggedAnswers(dest / "RWUNINST.000"), (std::vector<std::string>{"No", "Yes", "Ignore"}));
    EXPECT_EQ(SharedCount((dest / "SAMPLE.DLL").string()), 2);
}

TEST_F(Copying, AFileAnotherProgramHoldsOpenIsAskedAboutAndNeverEmptied) {
    // The user's own DATA.DLL of 5000 bytes, held open by this process while Rigwell runs:
    // with write sharing only, and without sharing.
    const std::string users(5000, 'u');
    fs::path disk = kit / "disk1";
    e2e::WriteFile(disk / "DATA.DLL", "the product's library");
    e2e::WriteFile(disk / "SETUP.LST", Setup("File1=1,,DATA.DLL,DATA.DLL,$(AppPath),,$(Shared),1/1/95,5000,1.0\r\n"));
    const std::string file = (dest / "DATA.DLL").string();
    const Box replace{kApp,
                      "Setup is about to replace a pre-existing file(s).  This may cause loss of data for an existing "
                      "application.\n\nCancel setup?",
                      {"&Yes", "&No"}};
    struct Case {
        const char* what;
        DWORD share;
        bool retry;  // let go and Retry; else Ignore
    };
    for (const Case& c : {Case{"shared for writing, ignored", FILE_SHARE_WRITE, false},
                          Case{"not shared, retried once let go", 0, true}}) {
        SCOPED_TRACE(c.what);
        fs::create_directories(dest);
        e2e::WriteFile(file, users);
        HANDLE held = CreateFileA(file.c_str(), GENERIC_READ, c.share, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(held, INVALID_HANDLE_VALUE);
        ASSERT_TRUE(StartCopying(disk));
        EXPECT_EQ(NextBox(), replace);
        // This process cannot read what it holds; the directory entry tells the length.
        EXPECT_EQ(fs::file_size(file), users.size()) << "emptied before the first box";
        last.Press("No");
        NextBox();
        last.Press("Yes");
        Box error = NextBox();
        EXPECT_EQ(error.text.substr(0, file.size() + 2), file + "\n\n");
        EXPECT_EQ(error.buttons, (std::vector<std::string>{"&Abort", "&Retry", "&Ignore"}));
        if (c.retry) {
            CloseHandle(held);
            last.Press("Retry");
        } else {
            last.Press("Ignore");
            NextBox();  // what ignoring means
            last.Press("Yes");
        }
        EndsInSuccess(c.retry ? std::vector<std::string>{} : std::vector<std::string>{file});
        if (!c.retry) {
            CloseHandle(held);
            EXPECT_TRUE(e2e::ReadFile(file) == users) << fs::file_size(file);
            EXPECT_EQ(SharedCount(file), std::nullopt);
        } else {
            EXPECT_EQ(e2e::ReadFile(file), "the product's library");
            EXPECT_EQ(SharedCount(file), 2) << "the copy that was there counts for one earlier installation";
        }
        std::error_code ignored;
        fs::remove_all(dest, ignored);
    }
}

TEST_F(Copying, WhatWasNotInstalledGetsNoIconNoAppPathsEntryAndIsNamedAtTheEnd) {
    // The program is missing from the disk and ignored; the help file is there. A file whose
    // folder is too deep for the install call's temporary copy, however short its name, is
    // reported and skipped.
    fs::path disk = kit / "disk1";
    e2e::WriteFile(disk / "Sample App.hlp", "help");
    e2e::WriteFile(disk / "README.TXT", "Read me.\r\n");
    const std::string deep(119 - dest.string().size() - 1, 'd');  // 120 with its backslash
    e2e::WriteFile(disk / "SETUP.LST", Setup("File1=1,,SAMPLE.EXE,SAMPLE.EXE,$(AppPath),,,1/1/95,40960,1.0\r\n"
                                             "File2=1,,\"Sample App.hlp\",\"Sample App.hlp\",$(AppPath),,,1/1/95,4\r\n"
                                             "File3=1,,README.TXT,README.TXT,$(AppPath)" + deep + ",,,1/1/95,10,1.0\r\n"));
    ASSERT_TRUE(StartCopying(disk));
    EXPECT_EQ(NextBox(), (Box{"Setup Message", "Could not open the file named:\n\n" + (disk / "SAMPLE.EXE").string(),
                              {"&Abort", "&Retry", "&Ignore"}}));
    last.Press("Ignore");
    const std::string readme = (dest / deep / "README.TXT").string();
    EXPECT_EQ(NextBox(), (Box{kApp, readme + "\n\nCannot create temporary file.  The file could not be installed.", {"OK"}}));
    last.Press("OK");
    EndsInSuccess({(dest / "SAMPLE.EXE").string(), readme}, "rigwell-completed-not-whole");

    const fs::path group = e2e::ProgramsFolder() / rigwell_kit::kGroup;
    std::vector<std::string> links;
    for (const auto& entry : fs::directory_iterator(group)) links.push_back(entry.path().filename().string());
    EXPECT_EQ(links, std::vector<std::string>{"Sample App Help.lnk"});
    HKEY key = nullptr;
    EXPECT_NE(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\SAMPLE.EXE", 0,
                            KEY_READ, &key),
              ERROR_SUCCESS);
    if (key) RegCloseKey(key);
}

TEST_F(Copying, APackagePast2GBGoesOntoADriveWithRoomForIt) {
    ULARGE_INTEGER available{}, total{}, free{};
    ASSERT_TRUE(GetDiskFreeSpaceExA("C:\\", &available, &total, &free));
    if (available.QuadPart < (5ull << 30)) GTEST_SKIP() << "drive C: has less than 5 GB free";
    // The list says 4 GB; the files themselves are small.
    fs::path disk = kit / "disk1";
    e2e::WriteFile(disk / "A.DAT", "a");
    e2e::WriteFile(disk / "B.DAT", "b");
    e2e::WriteFile(disk / "SETUP.LST", Setup("File1=1,,A.DAT,A.DAT,$(AppPath),,,1/1/95,2000000000\r\n"
                                             "File2=1,,B.DAT,B.DAT,$(AppPath),,,1/1/95,2000000000\r\n"));
    ASSERT_TRUE(StartCopying(disk));
    // No disk-space dialog: the run goes straight through.
    EndsInSuccess();
    EXPECT_EQ(e2e::ReadFile(dest / "B.DAT"), "b");
}

// Waits until the run's log holds an action of the key whose data has `text`.
bool ActionLogged(const std::string& key, const std::string& text) {
    return e2e::WaitFor(
        [&] {
            for (const auto& r : LogRecords(rigwell_kit::FirstRunLog()))
                if (r[0] == "ACTION" && r.size() == 3 && r[1] == key && r[2].find(text) != std::string::npos) return true;
            return false;
        },
        e2e::Millis{20000});
}

// The process's visible status window: a dialog without a caption.
RECT StatusWindowOf(DWORD process) {
    struct Search {
        DWORD process;
        RECT found;
    } search{process, {}};
    EnumWindows(
        [](HWND w, LPARAM param) -> BOOL {
            auto* s = reinterpret_cast<Search*>(param);
            DWORD owner = 0;
            GetWindowThreadProcessId(w, &owner);
            char cls[32] = {};
            GetClassNameA(w, cls, sizeof cls);
            if (owner != s->process || !IsWindowVisible(w) || std::string(cls) != "#32770" ||
                GetWindowTextLengthA(w) != 0)
                return TRUE;
            GetWindowRect(w, &s->found);
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

TEST_F(Copying, TheBackdropRepaintsWhereTheCopyDialogWas) {
    // The library holds the run for a while at the folder of the file and at the file itself,
    // while the copy dialog shows, and at the program group's, while the icons' status window
    // shows.
    SetEnvironmentVariableA("RWKIT32_SLOW_ACTION", "Tamsel Software");
    fs::path disk = kit / "disk1";
    e2e::WriteFile(disk / "README.TXT", "Read me.\r\n");
    e2e::WriteFile(disk / "SETUP.LST", Setup("File1=1,,README.TXT,README.TXT,$(AppPath)Tamsel Software,,,1/1/95,10,1.0\r\n"));
    // What an earlier run left there must not be read as this run's.
    std::error_code ignored;
    fs::remove(rigwell_kit::FirstRunLog(), ignored);
    // The picture button's keys are posted, not pressed: the driver would wait for the thread,
    // which looks for no events until the run's end.
    HWND begin = StartToBegin(disk);
    ASSERT_TRUE(begin);
    HWND picture = rigwell_kit::BeginDialog{begin}.Picture();
    ASSERT_TRUE(picture);
    PostMessageA(picture, WM_KEYDOWN, VK_SPACE, 0);
    PostMessageA(picture, WM_KEYUP, VK_SPACE, 0xC0000001);
    ASSERT_TRUE(ActionLogged("CreateDir", "Tamsel Software"));
    Sleep(200);
    HWND copy = HeldDialog(rigwell);
    ASSERT_TRUE(copy);
    RECT was{};
    GetWindowRect(copy, &was);

    ASSERT_TRUE(ActionLogged("ShellFolder", "Tamsel Software"));
    Sleep(300);
    RECT status = StatusWindowOf(rigwell);
    ASSERT_LT(status.left, status.right);
    Shot("rigwell-icons-after-copy");
    // Where the copy dialog was and the status window is not, the backdrop's bands: no red, and
    // the green of every band.
    e2e::Image screen = e2e::CaptureScreen(was);
    int stale = 0, seen = 0;
    for (int y = was.top; y < was.bottom; y += 4)
        for (int x = was.left; x < was.right; x += 4) {
            POINT p{x, y};
            if (PtInRect(&status, p)) continue;
            uint32_t pixel = screen.At(x - was.left, y - was.top);
            ++seen;
            if ((pixel >> 16) != 0 || ((pixel >> 8) & 0xFF) != 120) ++stale;
        }
    EXPECT_GT(seen, 100);
    EXPECT_EQ(stale, 0) << "of " << seen;
    // And the status window shows its text (dark on light) while the step runs.
    e2e::Image shown = e2e::CaptureScreen(status);
    int dark = 0;
    for (uint32_t pixel : shown.pixels) dark += (pixel >> 16) < 0x40 && ((pixel >> 8) & 0xFF) < 0x40 && (pixel & 0xFF) < 0x40;
    EXPECT_GT(dark, 50);
    EndsInSuccess();
}

// One file in pieces of 70000, 30000 and 5 bytes, which add up to the 100005 on its first line.
// Only one piece is in the drive at a time, so the run has to ask for the others.
TEST_F(Copying, ASplitFileComesFromThreeDisksInDriveA) {
    ASSERT_EQ(GetDriveTypeA("A:\\"), static_cast<UINT>(DRIVE_REMOVABLE));
    const fs::path a = "A:\\";
    // Emptying the drive also deletes SETUP.LST. The list is therefore written after the first
    // piece, and disks two and three carry none.
    auto insert = [&](const std::string& piece, const std::string& bytes) {
        EmptyDriveA();
        e2e::WriteFile(a / piece, bytes);
    };
    insert("PART1", std::string(70000, '1'));
    // All three lines name BIG.DAT as the target. The x stands on each piece but the last, and
    // only the first line has the directory and the size.
    e2e::WriteFile(a / "SETUP.LST", Setup("File1=1,x,PART1,BIG.DAT,$(AppPath),,,1/1/95,100005\r\n"
                                          "File2=2,x,PART2,BIG.DAT\r\n"
                                          "File3=3,,PART3,BIG.DAT\r\n"));
    ASSERT_TRUE(StartCopying(a));
    for (int disk : {2, 3}) {
        SCOPED_TRACE(disk);
        EXPECT_EQ(NextBox(), (Box{"Setup Message",
                                  "Please insert the disk labeled:\n'Disk " + std::to_string(disk) + "' into drive A:",
                                  {"OK", "Cancel"}}));
        // The disk goes in before OK is pressed, because the run may read the drive at once.
        insert("PART" + std::to_string(disk), disk == 2 ? std::string(30000, '2') : "33333");
        last.Press("OK");
    }
    EndsInSuccess();
    std::string installed = e2e::ReadFile(dest / "BIG.DAT");
    EXPECT_EQ(installed.size(), 100005u);
    // A failing EXPECT_EQ would print both strings of 100005 characters.
    EXPECT_TRUE(installed == std::string(70000, '1') + std::string(30000, '2') + "33333");
    EXPECT_FALSE(fs::exists(TempFolder() + "RWSPLIT.TMP"));
    EmptyDriveA();
}

TEST_F(Copying, OnWindows95ShortNamesAreUsedAndCTL3D32IsLeftOut) {
    SetEnvironmentVariableA("RWKIT32_PLATFORM", "WIN95");
    fs::path disk = kit / "disk1";
    e2e::WriteFile(disk / "Read Me.txt", "long names\r\n");
    e2e::WriteFile(disk / "CTL3D32.DLL", "old controls");
    e2e::WriteFile(disk / "SETUP.LST", Setup("File1=1,,\"Read Me.txt\",\"Read Me First.txt\",$(AppPath),,,1/1/95,12\r\n"
                                             "File2=1,,CTL3D32.DLL,CTL3D32.DLL,$(AppPath),,,1/1/95,12\r\n"));
    ASSERT_TRUE(StartCopying(disk));
    // The completion message must be the first box after the start: leaving out CTL3D32.DLL is
    // noted in the log without a question.
    EndsInSuccess();
    EXPECT_EQ(e2e::ReadFile(dest / "Read Me First.txt"), "long names\r\n");
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dest)) names.push_back(entry.path().filename().string());
    // A directory is listed in no fixed order. Sorted by character code, RWUNINST.LOG precedes
    // Read Me First.txt, since a capital W comes before a small e.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"RWUNINST.LOG", "Read Me First.txt"}));
    bool noted = false;
    for (const auto& r : LogRecords(dest / "RWUNINST.LOG"))
        noted |= r[0] == "NOTE" && r[1] == "The file 'CTL3D32.DLL' was not copied because it is intended for use under "
                                            "Windows NT only.  It is not needed under Windows 95.";
    EXPECT_TRUE(noted);
}

}  // namespace
