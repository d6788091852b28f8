// Packages that RWPACK makes, installed by Rigwell under Wine and removed again from Wine's
// list of installed programs: a plain folder, a set of three disks in drive A: with a file
// split over them, and the one-file SETUP.EXE (and that one damaged or cut short). Each time
// the prefix is compared with its snapshot from before.
#include "prefix_snapshot.h"
#include "rigwell_kit.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace rigwell_kit;

const char kTitle[] = "Sample Pack Setup";
const char kBegin[] = "Begin the installation by clicking the button below.";
const fs::path kDest = "C:\\Program Files\\Sample Pack";
const char kLibrary[] = "C:\\Program Files\\Common Files\\TESTSRV.DLL";
const char kData[] = "SOFTWARE\\Tamsel\\Sample Pack";

// A program with a version resource, a shared library that registers itself, a file of
// registration data and a text file.
const char kDescription[] =
    "; A sample for RWPACK\r\n"
    "[Setup]\r\n"
    "Title=Sample Pack\r\n"
    "AppExe=VERSAPP.EXE\r\n"
    "DefaultDir=$(ProgramFiles)\\Sample Pack\r\n"
    "[Files]\r\n"
    "VERSAPP.EXE = $(AppPath)\r\n"
    "TESTSRV.DLL = $(CommonFiles), shared, register=$(DLLSELFREGISTER)\r\n"
    "SAMPLE.REG  = $(AppPath), register=SAMPLE.REG\r\n"
    "docs\\*.txt  = $(AppPath)Docs\r\n";

// Takes the disk out of drive A:: nothing is left in the folder behind it.
void EmptyDriveA() {
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator("A:\\", ignored)) fs::remove_all(entry.path(), ignored);
}

std::vector<std::string> NamesOf(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    return names;
}

// What of the first stage's private folders is in the temporary folder.
std::vector<std::string> PrivateFolders() {
    std::vector<std::string> found;
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(TempFolder(), ignored))
        if (entry.path().filename().string().rfind("RWSETUP.", 0) == 0 && entry.is_directory())
            found.push_back(entry.path().filename().string());
    return found;
}

class Packaged : public FirstStage {
protected:
    void SetUp() override {
        FirstStage::SetUp();
        ForgetInstallations();
        Clear();
        source = kit / "files";
        fs::create_directories(source / "docs");
        fs::copy_file(BuiltKit() / "VERSAPP.exe", source / "VERSAPP.EXE");
        fs::copy_file(BuiltKit() / "rwkit32_test_server.dll", source / "TESTSRV.DLL");
        e2e::WriteFile(source / "SAMPLE.REG", "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\" + std::string(kData) +
                                                  "]\r\n\"Packed\"=\"yes\"\r\n");
        e2e::WriteFile(source / "docs" / "README.TXT", "Read me first.\r\n");
        SetEnvironmentVariableA("RWKIT32_TEST_MARK", (kit / "library.mark").string().c_str());
    }
    void TearDown() override {
        ShotOnFailure();
        SetEnvironmentVariableA("RWKIT32_TEST_MARK", nullptr);
        ForgetInstallations();
        Clear();
        EmptyDriveA();
        FirstStage::TearDown();
    }
    static void Clear() {
        std::error_code ignored;
        fs::remove_all(kDest, ignored);
        fs::remove(kLibrary, ignored);
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Tamsel");
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, (std::string(kCurrentVersion) + "\\App Paths\\VERSAPP.EXE").c_str());
    }

    // RWPACK on the source folder; its exit code and what it printed.
    std::pair<DWORD, std::string> RunPack(const std::string& description, const fs::path& out,
                                          const std::string& options = "") {
        e2e::WriteFile(kit / "sample.rwp", description);
        const fs::path printed = kit / "rwpack.txt";
        auto pack = e2e::Process::Start("cmd.exe /c \"\"" + (BuiltKit() / "RWPACK.exe").string() + "\" \"" +
                                            source.string() + "\" sample.rwp \"" + out.string() + "\"" + options +
                                            " > \"" + printed.string() + "\" 2>&1\"",
                                        kit);
        auto code = pack.WaitExit(e2e::Millis{60000});
        return {code.value_or(0xFFFF), e2e::ReadFile(printed)};
    }

    Box NextBox() {
        auto box = e2e::WaitMessageBox(rigwell, e2e::Millis{30000});
        if (!box) return {};
        last = *box;
        return BoxOf(*box);
    }
    // Starts `command` (a first stage), passes the welcome and starts from the begin dialog.
    bool StartInstalling(const std::string& command, const std::string& shot = "") {
        setup = e2e::Process::Start(command, kit);
        HWND welcome = e2e::WaitWindow(kTitle, 0, e2e::Millis{30000}, "#32770");
        if (!welcome) return false;
        rigwell = ProcessOf(welcome);
        if (!shot.empty()) ShotOf(welcome, shot);
        WelcomeDialog{welcome}.Ok();
        HWND begin = WaitDialog(kTitle, kBegin, rigwell);
        if (!begin) return false;
        e2e::Activate(begin);
        e2e::Key(VK_SPACE);
        return true;
    }
    void EndsInSuccess() {
        EXPECT_EQ(NextBox(), Expected(kTitle, std::string(kTitle) + " was completed successfully.", kStyleOk));
        last.Press("OK");
        EXPECT_EQ(setup.WaitExit(e2e::Millis{30000}), 6u);
    }
    // What the installation put in place, and the program started from where it went.
    void Installed() {
        EXPECT_TRUE(e2e::ReadFile(kDest / "VERSAPP.EXE") == e2e::ReadFile(source / "VERSAPP.EXE"));
        EXPECT_EQ(e2e::ReadFile(kDest / "Docs" / "README.TXT"), "Read me first.\r\n");
        EXPECT_EQ(e2e::ReadFile(kit / "library.mark"), "registered");
        EXPECT_EQ(SharedCount(kLibrary), 1u);
        EXPECT_EQ(TextValue(kData, "Packed"), "yes");
        EXPECT_EQ(TextValue(std::string(kCurrentVersion) + "\\App Paths\\VERSAPP.EXE", ""),
                  (kDest / "VERSAPP.EXE").string());
        auto started = e2e::Process::Start("\"" + (kDest / "VERSAPP.EXE").string() + "\"", kit);
        EXPECT_EQ(started.WaitExit(), 25u);
    }
    // Removed from Wine's list as a user does: Yes, Yes to the shared library, OK.
    void Removed() {
        auto uninstaller = e2e::Process::Start("uninstaller --remove \"RWUNINST #1\"", kit);
        auto box = e2e::WaitMessageBox(0, e2e::Millis{30000});
        ASSERT_TRUE(box) << "the removal did not ask";
        EXPECT_EQ(box->caption, "Remove Sample Pack");
        box->Press("Yes");
        while ((box = e2e::WaitMessageBox(0, e2e::Millis{30000})) && box->caption == "Remove Shared File?")
            box->Press("Yes");
        ASSERT_TRUE(box) << "the removal gave no final message";
        EXPECT_EQ(box->text, "'Sample Pack' was removed: every change recorded in its installation log was taken back.");
        box->Press("OK");
        EXPECT_TRUE(uninstaller.WaitExit(e2e::Millis{30000}));
        EXPECT_EQ(e2e::ReadFile(kit / "library.mark"), "unregistered");
    }
    // The prefix's differences from `before`, but for the installation disk, the removal
    // utility that the first stage leaves in the Windows directory, and the REGEDIT data.
    std::string Changes(const e2e::PrefixSnapshot& before) const {
        return e2e::Listed(e2e::SnapshotDifferences(
            before, e2e::TakeSnapshot(), {{kit.string(), InstalledRemoval()}, {"HKEY_LOCAL_MACHINE\\SOFTWARE\\Tamsel"}}));
    }

    fs::path source;
    e2e::Process setup;
    e2e::MessageBoxInfo last;
};

TEST_F(Packaged, AFolderPackageInstallsRunsAndIsRemovedLeavingThePrefixAsItWas) {
    const fs::path package = kit / "package";
    auto [code, printed] = RunPack(kDescription, package);
    ASSERT_EQ(code, 0u) << printed;
    // The program's line carries its version, as its resource has it.
    const std::string list = e2e::ReadFile(package / "SETUP.LST");
    EXPECT_NE(list.find(",VERSAPP.EXE,$(AppPath),,,"), std::string::npos) << list;
    EXPECT_NE(list.find(",2.5.0.3\r\n"), std::string::npos) << list;

    const e2e::PrefixSnapshot before = e2e::TakeSnapshot();
    ASSERT_TRUE(StartInstalling(Quoted(package / "SETUP.EXE"), "rwpack-folder-welcome"));
    EndsInSuccess();
    Installed();
    EXPECT_FALSE(fs::exists(fs::path(InstalledRemoval()).parent_path() / "SETUP.LST"));
    Removed();
    EXPECT_EQ(Changes(before), "");
}

TEST_F(Packaged, AThreeDiskSetWithASplitFileInstallsThroughItsDiskPrompts) {
    ASSERT_EQ(GetDriveTypeA("A:\\"), static_cast<UINT>(DRIVE_REMOVABLE));
    // A disk a little larger than the setup programs, and a file that needs all of three.
    uintmax_t kitSize = 0;
    for (const char* file : {"SETUP.exe", "Rigwell.exe", "RWKIT32.dll", "RWUNINST.exe"})
        kitSize += fs::file_size(BuiltKit() / file);
    const uintmax_t disk = kitSize + (1 << 20);
    std::string big;
    for (size_t i = 0; big.size() < disk + (3 << 19); ++i) big += std::to_string(i * 2654435761u) + ";";
    e2e::WriteFile(source / "BIG.DAT", big);
    std::string description = kDescription;
    description.replace(description.find("[Files]"), 0, "DiskSize=" + std::to_string(disk) + "\r\n");
    description += "BIG.DAT = $(AppPath)Data\r\n";
    const fs::path set = kit / "disks";
    auto [code, printed] = RunPack(description, set);
    ASSERT_EQ(code, 0u) << printed;
    EXPECT_EQ(printed, "RWPACK: " + set.string() + ": 5 files on 3 disks\r\n");
    auto insert = [&](int n) {
        EmptyDriveA();
        fs::copy(set / ("DISK" + std::to_string(n)), "A:\\");
    };

    insert(1);
    const e2e::PrefixSnapshot before = e2e::TakeSnapshot();
    ASSERT_TRUE(StartInstalling("A:\\SETUP.EXE"));
    for (int n : {2, 3}) {
        SCOPED_TRACE(n);
        EXPECT_EQ(NextBox(),
                  Expected("Setup Message",
                           "Please insert the disk labeled:\n'Disk " + std::to_string(n) + "' into drive A:",
                           kIconExclamation + kStyleOkCancel));
        if (n == 2) Shot("rwpack-disk-prompt");
        insert(n);
        last.Press("OK");
    }
    EndsInSuccess();
    EXPECT_TRUE(e2e::ReadFile(kDest / "Data" / "BIG.DAT") == big);
    Installed();
    EXPECT_TRUE(PrivateFolders().empty());
    Removed();
    EXPECT_EQ(Changes(before), "");
}

TEST_F(Packaged, TheOneFileSetupInstallsTheSameAndLeavesNoFolderBehind) {
    const fs::path setupExe = kit / "out" / "SETUP.EXE";
    fs::create_directories(setupExe.parent_path());
    auto [code, printed] = RunPack(kDescription, setupExe, " /onefile");
    ASSERT_EQ(code, 0u) << printed;
    EXPECT_EQ(NamesOf(setupExe.parent_path()), std::vector<std::string>{"SETUP.EXE"});

    const e2e::PrefixSnapshot before = e2e::TakeSnapshot();
    ASSERT_TRUE(StartInstalling(Quoted(setupExe), "rwpack-onefile-welcome"));
    // Rigwell runs from the private folder the package was unpacked into.
    ASSERT_EQ(PrivateFolders().size(), 1u);
    EndsInSuccess();
    EXPECT_TRUE(PrivateFolders().empty());
    Installed();
    Removed();
    EXPECT_EQ(Changes(before), "");
}

TEST_F(Packaged, AOneFileSetupWithAByteChangedOrCutShortIsRefusedAndWritesNothing) {
    const fs::path made = kit / "made.exe";
    auto [code, printed] = RunPack(kDescription, made, " /onefile");
    ASSERT_EQ(code, 0u) << printed;
    const std::string good = e2e::ReadFile(made);
    std::string changed = good;
    changed[changed.size() / 2] = static_cast<char>(changed[changed.size() / 2] ^ 1);
    const struct {
        std::string bytes;
        std::string text;
    } cases[] = {
        {changed, "This setup program is damaged: a part of it does not match its checksum.\n\nNothing was "
                  "installed. Download or copy '" + (kit / "DOWNLOAD.EXE").string() + "' again."},
        {good.substr(0, good.size() * 3 / 4),
         "This setup program is incomplete: it is shorter than it was made, as a download that did not finish "
         "leaves it.\n\nNothing was installed. Download or copy '" + (kit / "DOWNLOAD.EXE").string() + "' again."},
    };
    for (const auto& c : cases) {
        e2e::WriteFile(kit / "DOWNLOAD.EXE", c.bytes);
        const e2e::PrefixSnapshot before = e2e::TakeSnapshot();
        auto stage = e2e::Process::Start(Quoted(kit / "DOWNLOAD.EXE"), kit);
        auto box = e2e::WaitMessageBox(stage.Id());
        ASSERT_TRUE(box);
        EXPECT_EQ(BoxOf(*box), Expected("Setup", c.text, kIconStop));
        if (&c == &cases[0]) Shot("rwpack-onefile-damaged");
        box->Press("OK");
        EXPECT_EQ(stage.WaitExit(), 95u);
        EXPECT_TRUE(PrivateFolders().empty());
        EXPECT_EQ(e2e::Listed(e2e::SnapshotDifferences(before, e2e::TakeSnapshot(), {{kit.string()}, {}})), "");
    }
}

}  // namespace
