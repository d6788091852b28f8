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
const char kCompleted[] = "Sample App Setup was completed successfully.";
const char kBegin[] = "Begin the installation by clicking the button below.";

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
        HKEY key = nullptr;
        if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs", 0,
                          KEY_SET_VALUE, &key) == ERROR_SUCCESS) {
            RegDeleteValueA(key, (dest / "SAMPLE.DLL").string().c_str());
            RegCloseKey(key);
        }
    }
    std::string Setup(const std::string& files) const {
        return "[Setup]\r\nTitle=Sample App\r\nAppExe=SAMPLE.EXE\r\nDefaultDir=" + dest.string() + "\r\n[Files]\r\n" +
               files;
    }
    // Starts the first stage on the package folder, passes the welcome and starts copying.
    bool StartCopying(const fs::path& package) {
        setup = e2e::Process::Start("\"" + (kit / "SETUP.exe").string() + "\" \"" + package.string() + "\"", kit);
        HWND welcome = e2e::WaitWindow(kApp, 0, e2e::kWait, "#32770");
        if (!welcome) return false;
        GetWindowThreadProcessId(welcome, &rigwell);
        rigwell_kit::WelcomeDialog{welcome}.Ok();
        HWND begin = nullptr;
        e2e::WaitFor([&] {
            begin = e2e::FindTopWindow(kApp, rigwell, "#32770");
            return begin && e2e::ControlByText(begin, kBegin);
        });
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
    // The end of a run that got past the copying.
    void EndsInSuccess() {
        EXPECT_EQ(NextBox(), (Box{kApp, kCompleted, {"OK"}}));
        last.Press("OK");
        EXPECT_EQ(setup.WaitExit(), 6u);
    }

    std::string name;
    fs::path kit, dest;
    e2e::Process setup;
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

TEST_F(Copying, ASplitFileComesFromThreeDisksInDriveA) {
    ASSERT_EQ(GetDriveTypeA("A:\\"), static_cast<UINT>(DRIVE_REMOVABLE));
    const fs::path a = "A:\\";
    auto insert = [&](const std::string& piece, const std::string& bytes) {
        EmptyDriveA();
        e2e::WriteFile(a / piece, bytes);
    };
    insert("PART1", std::string(70000, '1'));
    e2e::WriteFile(a / "SETUP.LST", Setup("File1=1,x,PART1,BIG.DAT,$(AppPath),,,1/1/95,100005\r\n"
                                          "File2=2,x,PART2,BIG.DAT\r\n"
                                          "File3=3,,PART3,BIG.DAT\r\n"));
    ASSERT_TRUE(StartCopying(a));
    for (int disk : {2, 3}) {
        SCOPED_TRACE(disk);
        EXPECT_EQ(NextBox(), (Box{"Setup Message",
                                  "Please insert the disk labeled:\n'Disk " + std::to_string(disk) + "' into drive A:",
                                  {"OK", "Cancel"}}));
        insert("PART" + std::to_string(disk), disk == 2 ? std::string(30000, '2') : "33333");
        last.Press("OK");
    }
    EndsInSuccess();
    std::string installed = e2e::ReadFile(dest / "BIG.DAT");
    EXPECT_EQ(installed.size(), 100005u);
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
    EndsInSuccess();
    EXPECT_EQ(e2e::ReadFile(dest / "Read Me First.txt"), "long names\r\n");
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dest)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"RWUNINST.LOG", "Read Me First.txt"}));
    bool noted = false;
    for (const auto& r : LogRecords(dest / "RWUNINST.LOG"))
        noted |= r[0] == "NOTE" && r[1] == "The file 'CTL3D32.DLL' was not copied because it is intended for use under "
                                            "Windows NT only.  It is not needed under Windows 95.";
    EXPECT_TRUE(noted);
}

}  // namespace
