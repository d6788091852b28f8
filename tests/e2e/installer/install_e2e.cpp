// Rigwell installing the bundled sample package (the mailer) from the first stage to its last
// message: the files, the registrations, the program group and its shortcuts, the App Paths
// key, the uninstall entry and the log in the application directory; a second product of the
// same title; the old shell through Program Manager; the runs that fail and are undone; and
// the round trips: installed, removed from Wine's list of installed programs, and the prefix
// as it was before.
#include "prefix_snapshot.h"
#include "rigwell_kit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <thread>
#include <utility>

namespace {

using namespace rigwell_kit;

const fs::path kSamplePackage = fs::path(E2E_BUILD_DIR) / "samples" / "postvane";
const char kTitle[] = "Postvane Setup";
const char kBegin[] = "Begin the installation by clicking the button below.";
const char kRemoteCaption[] = "Remote OLE Server Configuration";
const std::string kUninstall = std::string(kCurrentVersion) + "\\Uninstall";
const std::string kDefaultDest = "C:\\Program Files\\Postvane\\";
// The round trips' shared library, in a folder that is there before any installation.
const char kSharedLibrary[] = "C:\\Program Files\\Common Files\\TESTSRV.DLL";

using Link = e2e::Shortcut;

const char kInterrupted[] = "An earlier installation on this computer was interrupted before it was complete.\n\n"
                            "Setup will now undo what it changed, then go on with this installation.";
const char kBusy[] = "Another installation is running on this computer.\n\nWait until it has ended, then start "
                     "this one again.";

std::vector<std::string> NamesIn(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(folder, ignored)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

bool SamePath(const std::string& a, const std::string& b) { return lstrcmpiA(a.c_str(), b.c_str()) == 0; }

// The keys of the log's actions in order, each with what ended it: "key data = COMMIT". An
// action that nothing ended is "key data = open".
std::vector<std::string> ActionsIn(const fs::path& log) {
    std::vector<std::string> actions;
    bool open = false;
    for (const auto& r : LogRecords(log)) {
        if (r.size() != 3) continue;
        if (r[0] == "ACTION") {
            if (open) actions.back() += "open";
            actions.push_back(r[1] + " " + r[2] + " = ");
            open = true;
        } else if ((r[0] == "COMMIT" || r[0] == "ABORT") && open) {
            bool same = actions.back() == r[1] + " " + r[2] + " = ";
            actions.back() += same ? r[0] : r[0] + " of another";
            open = false;
        }
    }
    if (open) actions.back() += "open";
    return actions;
}

// What Wine's own uninstaller lists: "entry|||display name" a program.
std::vector<std::string> WineUninstallerList(const fs::path& work) {
    const fs::path list = work / "uninstaller-list.txt";
    auto lister = e2e::Process::Start("cmd.exe /c uninstaller --list > \"" + list.string() + "\"", work);
    lister.WaitExit();
    std::vector<std::string> lines;
    std::string text = e2e::ReadFile(list);
    for (size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

// How a run stopped at a record turns out at the next start of the first stage.
enum class Next { Undone, NothingToUndo, Complete };

// The sample package as built, copied beside the installation disk, and changed for a scenario
// through the profile routines the way SETUP.LST is read.
class Installing : public FirstStage {
protected:
    void SetUp() override {
        FirstStage::SetUp();
        ForgetInstallations();
        Clear();
        package = kit / "Postvane";
        fs::copy(kSamplePackage, package);
        ASSERT_TRUE(fs::exists(package / "SETUP.LST")) << "the sample package is not built";
    }
    void TearDown() override {
        ShotOnFailure();
        SetEnvironmentVariableA("RWKIT32_PLATFORM", nullptr);
        SetEnvironmentVariableA("RWKIT32_TEST_MARK", nullptr);
        ForgetInstallations();
        Clear();
        FirstStage::TearDown();
    }
    static void Clear() {
        std::error_code ignored;
        for (const char* dir : {"C:\\Program Files\\Postvane", "C:\\Postvane", "C:\\Rigwell Dest\\Second Postvane",
                                "C:\\Program Files\\Tamsel Notes"})
            fs::remove_all(dir, ignored);
        fs::remove(kSharedLibrary, ignored);
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Tamsel\\Postvane");
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, (std::string(kCurrentVersion) + "\\App Paths\\Notes.exe").c_str());
        rigwell_kit::ForgetSharedCounts({kDefaultDest + "TESTSRV.DLL", kSharedLibrary});
    }

    void Set(const std::string& section, const std::string& key, const std::string& value) const {
        SetIn(package, section, key, value);
    }
    static void SetIn(const fs::path& in, const std::string& section, const std::string& key,
                      const std::string& value) {
        const std::string list = (in / "SETUP.LST").string();
        WritePrivateProfileStringA(section.c_str(), key.c_str(), value.c_str(), list.c_str());
    }
    std::string Get(const std::string& section, const std::string& key) const {
        char value[512] = {};
        GetPrivateProfileStringA(section.c_str(), key.c_str(), "", value, sizeof value,
                                 (package / "SETUP.LST").string().c_str());
        return value;
    }
    // A file of the package with its line after the others; returns the line's number.
    int AddFile(const std::string& name, const std::string& bytes, const std::string& registration,
                const std::string& shared = "", const std::string& dir = "$(AppPath)",
                const std::string& date = "1/1/95") const {
        e2e::WriteFile(package / name, bytes);
        int n = 1;
        while (!Get("Files", "File" + std::to_string(n)).empty()) ++n;
        Set("Files", "File" + std::to_string(n),
            "1,," + name + "," + name + "," + dir + "," + registration + "," + shared + "," + date + "," +
                std::to_string(bytes.size()));
        return n;
    }

    Box NextBox() {
        auto box = e2e::WaitMessageBox(rigwell);
        if (!box) return {};
        last = *box;
        return BoxOf(*box);
    }
    // Starts the first stage on the package, passes the welcome and starts the installation
    // from the begin dialog.
    bool StartInstalling(const fs::path& from, const std::string& shotOfTheWelcome = "",
                         const std::string& title = kTitle) {
        setup = StartFirstStage(from);
        HWND welcome = e2e::WaitWindow(title, 0, e2e::kWait, "#32770");
        if (!welcome) return false;
        rigwell = ProcessOf(welcome);
        if (!shotOfTheWelcome.empty()) {
            ShotOf(welcome, shotOfTheWelcome);
        }
        WelcomeDialog{welcome}.Ok();
        HWND begin = WaitDialog(title, kBegin, rigwell);
        if (!begin) return false;
        e2e::Activate(begin);
        e2e::Key(VK_SPACE);
        return true;
    }
    void EndsInSuccess(const std::string& shot = "", const std::string& title = kTitle) {
        EXPECT_EQ(NextBox(), Expected(title, title + " was completed successfully.", kStyleOk));
        if (!shot.empty()) ShotOf(last.hwnd, shot);
        last.Press("OK");
        EXPECT_EQ(setup.WaitExit(), 6u);
        EXPECT_FALSE(fs::exists(kit / "RWUNINST.REC")) << "the removal utility was started";
    }
    // The boxes after the user has agreed to leave, and how the removal utility was started.
    void EndsInterrupted(int code) {
        const std::string interrupted =
            "Postvane Setup was interrupted before your new software was fully installed.\n\nYou can run Postvane "
            "Setup in its entirety at a later time to complete the installation.";
        EXPECT_EQ(Dialogue(setup), (std::vector<Box>{Expected(kTitle, interrupted, kIconStop),
                                                     Expected(kTitle, kAnnounce, kIconInformation)}));
        EXPECT_EQ(setup.WaitExit(), static_cast<DWORD>(code));
    }

    // Besides the mailer, what a removal has to take back or leave: a library in the common
    // files that registers itself and is shared, and a registration-data file, whose data
    // REGEDIT merges without a log.
    void AddLibraryAndRegistrationData() const {
        AddFile("TESTSRV.DLL", e2e::ReadFile(BuiltKit() / "rwkit32_test_server.dll"), "$(DLLSELFREGISTER)",
                "$(Shared)", "$(CommonFiles)");
        AddFile("POSTVANE.REG",
                "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Tamsel\\Postvane]\r\n\"Board\"=\"Wildcat\"\r\n",
                "POSTVANE.REG");
        SetEnvironmentVariableA("RWKIT32_TEST_MARK", (kit / "library.mark").string().c_str());
    }
    std::string LibraryMark() const { return e2e::ReadFile(kit / "library.mark"); }

    // The prefix's differences from `before`, except the installation disk, what the first
    // stage put in place (SETUP.LST and the removal utility in the Windows directory), the
    // REGEDIT data, and the keys of `alsoKeys`.
    std::string Changes(const e2e::PrefixSnapshot& before, std::vector<std::string> alsoKeys = {},
                        std::vector<std::string> alsoPaths = {}) const {
        const std::string windows = fs::path(InstalledRemoval()).parent_path().string();
        alsoKeys.push_back("HKEY_LOCAL_MACHINE\\SOFTWARE\\Tamsel");
        for (std::string path : {kit.string(), windows + "\\SETUP.LST", windows + "\\RWUNINST.EXE"})
            alsoPaths.push_back(path);
        return e2e::Listed(e2e::SnapshotDifferences(before, e2e::TakeSnapshot(), {alsoPaths, alsoKeys}));
    }

    // Removes an installation from Wine's list of installed programs as a user does: Yes to
    // removing the product, `shared` to each question about a shared file, and OK to the final
    // message, whose text it returns. With `shots`, screenshots of the question, the progress
    // window (under the first shared-file question) and the final message.
    std::string RemoveFromWinesList(const std::string& entry, const std::string& product,
                                    const std::string& shared = "", const std::string& shots = "") {
        auto uninstaller = e2e::Process::Start("uninstaller --remove \"" + entry + "\"", kit);
        const std::string caption = "Remove " + product;
        auto box = e2e::WaitMessageBox(0);
        if (!box) {
            ADD_FAILURE() << "the removal did not ask";
            return "";
        }
        EXPECT_EQ(BoxOf(*box), Expected(caption,
                                        "Are you sure you want to remove '" + product +
                                            "' and all of its components from your computer?",
                                        kIconQuestion + kStyleYesNo));
        if (!shots.empty()) Shot(shots + "-question");
        box->Press("Yes");
        bool progressShown = false;
        while ((box = e2e::WaitMessageBox(0, e2e::Millis{30000})) && box->caption == "Remove Shared File?") {
            EXPECT_FALSE(shared.empty()) << box->text;
            HWND progress = e2e::FindTopWindow(caption, ProcessOf(box->hwnd), "#32770");
            EXPECT_TRUE(progress && e2e::Visible(progress));
            if (!shots.empty() && progress && !std::exchange(progressShown, true)) {
                ShotOf(progress, shots + "-progress");
            }
            box->Press(shared.empty() ? "No" : shared);
        }
        if (!box) {
            ADD_FAILURE() << "the removal gave no final message";
            return "";
        }
        EXPECT_EQ(box->caption, caption);
        if (!shots.empty()) Shot(shots + "-final");
        box->Press("OK");
        EXPECT_TRUE(uninstaller.WaitExit(e2e::Millis{30000}));
        return box->text;
    }

    // A run of a new start, left at its welcome: confirmed, and its empty log undone.
    void LeaveAtTheWelcome() {
        HWND welcome = e2e::WaitWindow(kTitle, 0, e2e::kWait, "#32770");
        ASSERT_TRUE(welcome);
        rigwell = ProcessOf(welcome);
        e2e::Click(e2e::ControlByText(welcome, "E&xit Setup", "Button"));
        EXPECT_EQ(NextBox().text, "Are you sure you want to Exit?");
        last.Press("Yes");
        EndsInterrupted(3);
        EXPECT_EQ(RemovalsMessage(), kUndone);
    }
    // The removal utility's final message, answered.
    std::string RemovalsMessage() {
        std::optional<e2e::MessageBoxInfo> box;
        e2e::WaitFor([&] { return (box = e2e::WaitMessageBox(0, e2e::Millis{200})) && box->caption == kRemovalTitle; });
        if (!box || box->caption != kRemovalTitle) return "";
        box->Press("OK");
        return box->text;
    }
    // The logs and backups the first stage's runs left.
    static std::vector<std::string> LeftOfTheRuns() { return NamesIn(RunsFolder()); }

    // Besides the mailer: its shared library and registration data, and files enough to make
    // the copying a long pass (one of them the user's F0005.TXT, which the package replaces).
    void ManyFiles(int count) const {
        AddLibraryAndRegistrationData();
        for (int n = 1; n <= count; ++n) {
            char name[16];
            std::snprintf(name, sizeof name, "F%04d.TXT", n);
            // F0005.TXT is newer than the user's, and replaces it.
            AddFile(name, std::string(static_cast<size_t>(n) * 37, static_cast<char>('a' + n % 26)), "", "",
                    n == 5 ? "$(AppPath)" : "$(AppPath)Data", n == 5 ? "6/1/2024" : "1/1/95");
        }
    }
    // What the package replaces: the user's own F0005.TXT in the application directory, of
    // 2020, and another vendor's TESTSRV.DLL in the common files, of 1990, counted once.
    static void ThereBefore() {
        const fs::path own = fs::path(kDefaultDest) / "F0005.TXT";
        fs::create_directories(own.parent_path());
        e2e::WriteFile(own, "The user's own notes, which no installation may lose.\r\n");
        Dated(own, 2020);
        e2e::WriteFile(kSharedLibrary, "another vendor's library");
        Dated(kSharedLibrary, 1990);
        HKEY shared = nullptr;
        RegCreateKeyExA(HKEY_LOCAL_MACHINE, (std::string(kCurrentVersion) + "\\SharedDLLs").c_str(), 0, nullptr, 0,
                        KEY_SET_VALUE, nullptr, &shared, nullptr);
        const DWORD once = 1;
        RegSetValueExA(shared, kSharedLibrary, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&once), sizeof once);
        RegCloseKey(shared);
    }
    static void Dated(const fs::path& file, WORD year) {
        SYSTEMTIME t{year, 3, 0, 4, 9, 30, 0, 0};
        FILETIME written;
        SystemTimeToFileTime(&t, &written);
        HANDLE handle = CreateFileA(file.string().c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                    0, nullptr);
        SetFileTime(handle, nullptr, nullptr, &written);
        CloseHandle(handle);
    }
    // The answers to the question before the first file there is replaced: go on.
    static std::deque<std::string> GoOnOverIt() { return {"No", "Yes"}; }

    // Runs the installation of the package until the setup-toolkit library stops it at `at`;
    // false when it ran to its end instead.
    bool RunStoppedAt(const std::string& at, std::deque<std::string> answers = GoOnOverIt()) {
        SetEnvironmentVariableA("RWKIT32_STOP_AT", at.c_str());
        bool started = StartInstalling(package);
        SetEnvironmentVariableA("RWKIT32_STOP_AT", nullptr);
        if (!started) {
            ADD_FAILURE() << "the run did not start";
            return false;
        }
        Dialogue(setup, std::move(answers));
        std::optional<DWORD> code = setup.WaitExit();
        if (code == 6u) return false;
        EXPECT_EQ(code, 99u) << "stopped at " << at;
        return true;
    }
    // Starts the first stage again after a stopped run: it finds the run, says so and has it
    // undone, or finds nothing; then its own run is left at the welcome.
    Next StartAgainAfterTheStop() {
        setup = StartFirstStage(package);
        std::optional<e2e::MessageBoxInfo> box;
        HWND welcome = nullptr;
        e2e::WaitFor([&] {
            welcome = e2e::FindTopWindow(kTitle, 0, "#32770");
            return welcome || (box = e2e::WaitMessageBox(0, e2e::Millis{100}));
        });
        Next next = Next::NothingToUndo;
        if (box && !welcome) {
            EXPECT_EQ(BoxOf(*box), Expected("Setup", kInterrupted, 64));
            Shot("rigwell-interrupted-run");
            box->Press("OK");
            EXPECT_EQ(RemovalsMessage(), kUndone);
            next = Next::Undone;
        } else if (TextValue(kUninstall + "\\RWUNINST #1", "DisplayName") == "Postvane") {
            next = Next::Complete;
        }
        LeaveAtTheWelcome();
        return next;
    }

    fs::path package;
    e2e::Process setup;
    e2e::MessageBoxInfo last;
};

TEST_F(Installing, ThePackageInstallsToTheEndWithEveryComponentRegistered) {
    // Besides the mailer: a library that registers itself and is shared, a registration-data
    // file, and a remote component whose server and protocol are asked for.
    AddFile("TESTSRV.DLL", e2e::ReadFile(BuiltKit() / "rwkit32_test_server.dll"), "$(DLLSELFREGISTER)", "$(Shared)");
    AddFile("POSTVANE.REG",
            "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Tamsel\\Postvane]\r\n\"Board\"=\"Wildcat\"\r\n",
            "POSTVANE.REG");
    int remote = AddFile("MAILBOX.VBR", "[Remote]\r\nAppDescription=Postvane Mail Exchange\r\n", "$(REMOTE)");
    Set("Files", "Remote" + std::to_string(remote), ",,2");
    AddFile("MAILBOX.TLB", "type library", "");
    Set("Setup", "Protocol1", "ncacn_ip_tcp,TCP/IP");
    const fs::path mark = kit / "library.mark";
    SetEnvironmentVariableA("RWKIT32_TEST_MARK", mark.string().c_str());

    ASSERT_TRUE(StartInstalling(package, "rigwell-postvane-welcome"));

    // The remote component: its server by its description, both fields to fill in.
    HWND details = e2e::WaitWindow(kRemoteCaption, rigwell, e2e::Millis{30000});
    ASSERT_TRUE(details);
    EXPECT_TRUE(e2e::ControlByText(details, "Postvane Mail Exchange"));
    HWND address = nullptr, protocol = nullptr;
    for (const auto& c : e2e::Controls(details)) {
        if (c.className == "Edit") address = c.hwnd;
        if (c.className == "ComboBox") protocol = c.hwnd;
    }
    ASSERT_TRUE(address && protocol);
    EXPECT_TRUE(e2e::Visible(address) && e2e::Visible(protocol));
    HWND go = e2e::ControlByText(details, "&Continue", "Button");
    ASSERT_TRUE(go);
    EXPECT_FALSE(e2e::Enabled(go));
    e2e::Type(address, "mail.tamsel.example");
    ASSERT_TRUE(e2e::Activate(details));
    e2e::Key('P', VK_MENU);
    e2e::Key(VK_DOWN);
    ASSERT_TRUE(e2e::WaitFor([&] { return e2e::Enabled(go); }, e2e::Millis{3000}));
    EXPECT_EQ(e2e::Text(protocol), "TCP/IP");
    ShotOf(details, "rigwell-remote-server");
    e2e::Click(go);
    EndsInSuccess("rigwell-postvane-completed");

    // What landed where.
    const fs::path dest = kDefaultDest;
    EXPECT_EQ(NamesIn(dest), (std::vector<std::string>{"MAILBOX.TLB", "MAILBOX.VBR", "POSTVANE.REG", "Postvane.exe",
                                                       "Postvane.hlp", "RWUNINST.LOG", "TESTSRV.DLL"}));
    EXPECT_TRUE(e2e::ReadFile(dest / "Postvane.exe") == e2e::ReadFile(package / "Postvane.exe"));
    EXPECT_EQ(e2e::ReadFile(mark), "registered");
    EXPECT_EQ(TextValue("SOFTWARE\\Tamsel\\Postvane", "Board"), "Wildcat");
    EXPECT_EQ(e2e::ReadFile(kit / "CLIREG32.REC"),
              "CLIREG32.EXE /s \"mail.tamsel.example\" /p ncacn_ip_tcp /a 2  /nologo  /t \"" + kDefaultDest +
                  "MAILBOX.TLB\" \"" + kDefaultDest + "MAILBOX.VBR\"\r\nshow 0\r\n");

    // The group and its shortcuts; the help viewer by its bare name, which Wine's shell joins
    // to the directory the installer ran in.
    const fs::path group = ProgramsFolder() / kGroup;
    EXPECT_EQ(NamesIn(group), (std::vector<std::string>{"Postvane Help.lnk", "Postvane.lnk"}));
    EXPECT_EQ(e2e::ReadShortcut(group / "Postvane.lnk"), (Link{kDefaultDest + "Postvane.exe", ""}));
    auto help = e2e::ReadShortcut(group / "Postvane Help.lnk");
    ASSERT_TRUE(help);
    EXPECT_TRUE(SamePath(fs::path(help->target).filename().string(), "WINHELP.exe")) << help->target;
    EXPECT_EQ(help->arguments, kDefaultDest + "Postvane.hlp");

    // The App Paths key and the uninstall entry, which Wine's uninstaller lists.
    const std::string appPath = std::string(kCurrentVersion) + "\\App Paths\\Postvane.exe";
    EXPECT_EQ(TextValue(appPath, ""), kDefaultDest + "Postvane.exe");
    EXPECT_EQ(TextValue(appPath, "Path"), "");
    EXPECT_EQ(TextValue(kUninstall + "\\RWUNINST #1", "DisplayName"), "Postvane");
    EXPECT_EQ(TextValue(kUninstall + "\\RWUNINST #1", "UninstallString"),
              InstalledRemoval() + " -n \"" + kDefaultDest + "RWUNINST.LOG\" ");
    const auto listed = WineUninstallerList(kit);
    EXPECT_NE(std::find(listed.begin(), listed.end(), "RWUNINST #1|||Postvane"), listed.end());

    // The log moved into the application directory, every action in it committed, the
    // uninstall entry's among them; the registry keys of the registration file and the
    // shared-file count are not (the count is recorded in its file's action).
    EXPECT_FALSE(fs::exists(StageLog()));
    const std::string q = "\"" + kDefaultDest;
    const std::string uninstall = "HKEY_LOCAL_MACHINE\\" + kUninstall;
    EXPECT_EQ(ActionsIn(dest / "RWUNINST.LOG"),
              (std::vector<std::string>{
                  "CreateDir \"C:\\Program Files\\Postvane\" = COMMIT",
                  "PrivateFile " + q + "Postvane.exe\" = COMMIT",
                  "PrivateFile " + q + "Postvane.hlp\" = COMMIT",
                  "SharedFile " + q + "TESTSRV.DLL\" = COMMIT",
                  "PrivateFile " + q + "POSTVANE.REG\" = COMMIT",
                  "PrivateFile " + q + "MAILBOX.VBR\" = COMMIT",
                  "PrivateFile " + q + "MAILBOX.TLB\" = COMMIT",
                  "DllSelfRegister " + q + "TESTSRV.DLL\" = COMMIT",
                  "RemoteRegister " + q + "MAILBOX.VBR\" = COMMIT",
                  "ShellFolder \"Tamsel Software\" = COMMIT",
                  "ShellLink \"Tamsel Software\", \"Postvane\" = COMMIT",
                  "ShellLink \"Tamsel Software\", \"Postvane Help\" = COMMIT",
                  "RegKey \"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\", \"App "
                  "Paths\\Postvane.exe\" = COMMIT",
                  "RegValue \"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App "
                  "Paths\\Postvane.exe\", \"\" = COMMIT",
                  "RegKey \"" + uninstall + "\", \"RWUNINST #1\" = COMMIT",
                  "RegValue \"" + uninstall + "\\RWUNINST #1\", \"DisplayName\" = COMMIT",
                  "RegValue \"" + uninstall + "\\RWUNINST #1\", \"UninstallString\" = COMMIT",
                  "RegValue \"" + uninstall + "\\RWUNINST #1\", \"QuietUninstallString\" = COMMIT",
                  "RegValue \"" + uninstall + "\\RWUNINST #1\", \"Publisher\" = COMMIT",
                  "RegValue \"" + uninstall + "\\RWUNINST #1\", \"DisplayVersion\" = COMMIT",
                  "RegValue \"" + uninstall + "\\RWUNINST #1\", \"DisplayIcon\" = COMMIT",
                  "RegValue \"" + uninstall + "\\RWUNINST #1\", \"InstallLocation\" = COMMIT",
                  "RegValue \"" + uninstall + "\\RWUNINST #1\", \"EstimatedSize\" = COMMIT",
                  "RegValue \"" + uninstall + "\\RWUNINST #1\", \"NoModify\" = COMMIT",
                  "RegValue \"" + uninstall + "\\RWUNINST #1\", \"NoRepair\" = COMMIT",
              }));
    EXPECT_EQ(SharedCount(kDefaultDest + "TESTSRV.DLL"), 1u);
}

TEST_F(Installing, ASecondProductOfTheSameTitleIsListedWithItsDirectory) {
    ASSERT_TRUE(StartInstalling(package));
    EndsInSuccess();

    // The same title into a directory that holds two logs already.
    const fs::path second = "C:\\Rigwell Dest\\Second Postvane";
    fs::create_directories(second);
    e2e::WriteFile(second / "RWUNINST.LOG", "an earlier log");
    e2e::WriteFile(second / "RWUNINST.000", "another earlier log");
    Set("Setup", "DefaultDir", second.string());
    ASSERT_TRUE(StartInstalling(package));
    EndsInSuccess();

    const std::string dir = second.string() + "\\";
    EXPECT_EQ(TextValue(kUninstall + "\\RWUNINST #1", "DisplayName"), "Postvane");
    EXPECT_EQ(TextValue(kUninstall + "\\RWUNINST #2", "DisplayName"), "Postvane (" + dir + ")");
    EXPECT_EQ(TextValue(kUninstall + "\\RWUNINST #2", "UninstallString"),
              InstalledRemoval() + " -n \"" + dir + "RWUNINST.001\" ");
    EXPECT_EQ(e2e::ReadFile(second / "RWUNINST.LOG"), "an earlier log");
    EXPECT_EQ(e2e::ReadFile(second / "RWUNINST.000"), "another earlier log");
    ASSERT_FALSE(LogRecords(second / "RWUNINST.001").empty());
    for (const std::string& action : ActionsIn(second / "RWUNINST.001"))
        EXPECT_EQ(action.substr(action.size() - 6), "COMMIT") << action;
    const auto listed = WineUninstallerList(kit);
    for (const std::string& line : {std::string("RWUNINST #1|||Postvane"), "RWUNINST #2|||Postvane (" + dir + ")"})
        EXPECT_NE(std::find(listed.begin(), listed.end(), line), listed.end()) << line;
    // Both in the one group; the second program's shortcut took the first one's place.
    EXPECT_EQ(e2e::ReadShortcut(ProgramsFolder() / kGroup / "Postvane.lnk"), (Link{dir + "Postvane.exe", ""}));
}

TEST_F(Installing, OnTheOldShellProgramManagerMakesTheGroupAndItsItems) {
    SetEnvironmentVariableA("RWKIT32_PLATFORM", "NT3");
    ASSERT_TRUE(StartInstalling(package));
    EndsInSuccess();

    // Without the new shell the default lies on the system drive's root.
    const fs::path dest = "C:\\Postvane";
    EXPECT_TRUE(fs::exists(dest / "Postvane.exe"));
    // This Program Manager makes the items without arguments only: the help and removal
    // items are sent, and not made.
    const fs::path group = ProgramsFolder() / kGroup;
    EXPECT_EQ(NamesIn(group), std::vector<std::string>{"Postvane.lnk"});
    auto program = e2e::ReadShortcut(group / "Postvane.lnk");
    ASSERT_TRUE(program);
    EXPECT_TRUE(SamePath(program->target, (dest / "Postvane.exe").string())) << program->target;
    // Nothing of the new shell's registry entries.
    EXPECT_EQ(TextValue(std::string(kCurrentVersion) + "\\App Paths\\Postvane.exe", ""), "");
    const auto entries = Subkeys(kUninstall);
    EXPECT_EQ(std::find(entries.begin(), entries.end(), "RWUNINST #1"), entries.end());
    const std::string actions[] = {"ProgManGroup \"Tamsel Software\" = COMMIT",
                                   "ProgManItem \"Tamsel Software\", \"Postvane\" = COMMIT",
                                   "ProgManItem \"Tamsel Software\", \"Postvane Help\" = COMMIT",
                                   "ProgManItem \"Tamsel Software\", \"Remove Postvane\" = COMMIT"};
    std::vector<std::string> logged = ActionsIn(dest / "RWUNINST.LOG");
    ASSERT_GE(logged.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(logged.end() - 4, logged.end()), std::vector<std::string>(actions, actions + 4));
}

// Takes the disk out of drive A:: nothing is left in the folder behind it.
void EmptyDriveA() {
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator("A:\\", ignored)) fs::remove_all(entry.path(), ignored);
}

TEST_F(Installing, CancelAtADiskPromptEndsTheRunAndTheRemovalUtilityUndoesIt) {
    ASSERT_EQ(GetDriveTypeA("A:\\"), static_cast<UINT>(DRIVE_REMOVABLE));
    // The help file is on the second disk, which never comes.
    std::string help = Get("Files", "File2");
    Set("Files", "File2", "2" + help.substr(help.find(',')));
    EmptyDriveA();
    for (const auto& entry : fs::directory_iterator(package))
        fs::copy_file(entry.path(), "A:\\" / entry.path().filename());
    fs::remove("A:\\Postvane.hlp");

    const e2e::PrefixSnapshot before = e2e::TakeSnapshot();
    ASSERT_TRUE(StartInstalling("A:\\"));
    EXPECT_EQ(NextBox(), Expected("Setup Message", "Please insert the disk labeled:\n'Disk 2' into drive A:",
                                  kIconExclamation + kStyleOkCancel));
    last.Press("Cancel");
    EXPECT_EQ(NextBox(), Expected(kTitle, "Are you sure you want to Exit?", kConfirm));
    last.Press("Yes");
    EndsInterrupted(3);
    EXPECT_EQ(Removal(), (std::vector<std::string>{RemovalCommand(3), kUndone}));
    EXPECT_EQ(Changes(before), "");
    EmptyDriveA();
}

TEST_F(Installing, AbortAtAMissingSourceEndsTheRunAndTheRemovalUtilityUndoesIt) {
    fs::remove(package / "Postvane.hlp");
    const e2e::PrefixSnapshot before = e2e::TakeSnapshot();
    ASSERT_TRUE(StartInstalling(package));
    EXPECT_EQ(NextBox(),
              Expected("Setup Message", "Could not open the file named:\n\n" + (package / "Postvane.hlp").string(),
                       kIconExclamation + kStyleAbortRetryIgnore));
    last.Press("Abort");
    EXPECT_EQ(NextBox(), Expected("Setup Message",
                                  "Setup is not yet complete.\n\nIf you quit now, this product will not be correctly "
                                  "installed.\n\nQuit the setup of this product?",
                                  kConfirm));
    last.Press("Yes");
    EndsInterrupted(4);
    EXPECT_EQ(Removal(), (std::vector<std::string>{RemovalCommand(2), kUndone}));
    EXPECT_EQ(Changes(before), "");
}

TEST_F(Installing, NoToQuittingAtAMissingSourceGoesOnAndTheLogHoldsEachAnswer) {
    fs::remove(package / "Postvane.hlp");
    ASSERT_TRUE(StartInstalling(package));
    const Box missing = Expected("Setup Message", "Could not open the file named:\n\n" + (package / "Postvane.hlp").string(),
                                 kIconExclamation + kStyleAbortRetryIgnore);
    EXPECT_EQ(NextBox(), missing);
    last.Press("Abort");
    EXPECT_EQ(NextBox(), Expected("Setup Message",
                                  "Setup is not yet complete.\n\nIf you quit now, this product will not be correctly "
                                  "installed.\n\nQuit the setup of this product?",
                                  kConfirm));
    last.Press("No");
    EXPECT_EQ(NextBox(), missing);
    last.Press("Ignore");
    EXPECT_EQ(NextBox().caption, kTitle);
    last.Press("OK");
    // Completed, with the help file left out.
    EXPECT_EQ(setup.WaitExit(), 6u);
    EXPECT_EQ(LoggedAnswers(kDefaultDest + "RWUNINST.LOG"), (std::vector<std::string>{"Abort", "No", "Ignore"}));
}

const char kRemovedPostvane[] = "'Postvane' was removed: every change recorded in its installation log was taken back.";

TEST_F(Installing, RemovedFromWinesListTheInstallationLeavesThePrefixAsItWas) {
    AddLibraryAndRegistrationData();
    const e2e::PrefixSnapshot before = e2e::TakeSnapshot();
    ASSERT_TRUE(StartInstalling(package));
    EndsInSuccess();
    ASSERT_EQ(LibraryMark(), "registered");
    ASSERT_TRUE(fs::exists(ProgramsFolder() / kGroup / "Postvane.lnk"));

    EXPECT_EQ(RemoveFromWinesList("RWUNINST #1", "Postvane", "Yes", "rwuninst-postvane"), kRemovedPostvane);
    EXPECT_EQ(LibraryMark(), "unregistered");
    EXPECT_EQ(Changes(before), "");
}

// A second product, "Tamsel Notes": the mailer under another name, with the same library and
// the same group.
fs::path SecondProduct(const fs::path& first) {
    const fs::path second = first.parent_path() / "Notes";
    fs::copy(first, second);
    auto set = [&](const char* section, const char* key, const std::string& value) {
        WritePrivateProfileStringA(section, key, value.c_str(), (second / "SETUP.LST").string().c_str());
    };
    char line[512] = {};
    auto get = [&](const char* key) {
        GetPrivateProfileStringA("Files", key, "", line, sizeof line, (second / "SETUP.LST").string().c_str());
        return std::string(line);
    };
    auto renamed = [](std::string text, const std::string& from, const std::string& to) {
        return text.replace(text.find(from), from.size(), to);
    };
    set("Setup", "Title", "Tamsel Notes");
    set("Setup", "AppExe", "Notes.exe");
    set("Setup", "DefaultDir", "$(ProgramFiles)\\Tamsel Notes");
    set("Files", "File1", renamed(get("File1"), "Postvane.exe,$(AppPath)", "Notes.exe,$(AppPath)"));
    set("Files", "File2", renamed(get("File2"), "Postvane.hlp,$(AppPath)", "Tamsel Notes.hlp,$(AppPath)"));
    return second;
}

TEST_F(Installing, TwoProductsShareTheLibraryAndTheGroupUntilTheLastOneIsRemoved) {
    AddLibraryAndRegistrationData();
    const fs::path notes = SecondProduct(package);
    const e2e::PrefixSnapshot before = e2e::TakeSnapshot();
    ASSERT_TRUE(StartInstalling(package));
    EndsInSuccess();
    ASSERT_TRUE(StartInstalling(notes, "", "Tamsel Notes Setup"));
    // The library is there already: the user goes on over it.
    EXPECT_EQ(NextBox().text, "Setup is about to replace a pre-existing file(s).  This may cause loss of data for an "
                              "existing application.\n\nCancel setup?");
    last.Press("No");
    EXPECT_EQ(NextBox().text, "Installing over an existing installation without first removing it may damage that "
                              "installation or cause future attempts to remove the installation to fail.\n\nAre you "
                              "sure you want to continue?");
    last.Press("Yes");
    EndsInSuccess("", "Tamsel Notes Setup");
    const std::string library = kSharedLibrary;
    ASSERT_EQ(SharedCount(library), 2u);

    // The first goes; the library, its registration and the group stay for the second.
    EXPECT_EQ(RemoveFromWinesList("RWUNINST #1", "Postvane"),
              std::string(kRemovedPostvane) + "\n\nThese stay because they are not empty:\n" +
                  (ProgramsFolder() / kGroup).string());
    EXPECT_FALSE(fs::exists(kDefaultDest));
    EXPECT_EQ(SharedCount(library), 1u);
    EXPECT_TRUE(fs::exists(library));
    EXPECT_EQ(LibraryMark(), "registered");
    const fs::path group = ProgramsFolder() / kGroup;
    EXPECT_EQ(NamesIn(group), (std::vector<std::string>{"Tamsel Notes Help.lnk", "Tamsel Notes.lnk"}));
    const std::string program = "C:\\Program Files\\Tamsel Notes\\Notes.exe";
    EXPECT_EQ(e2e::ReadShortcut(group / "Tamsel Notes.lnk"), (Link{program, ""}));
    EXPECT_EQ(TextValue(std::string(kCurrentVersion) + "\\App Paths\\Notes.exe", ""), program);
    EXPECT_EQ(TextValue(kUninstall + "\\RWUNINST #1", "DisplayName"), "");
    EXPECT_EQ(TextValue(kUninstall + "\\RWUNINST #2", "DisplayName"), "Tamsel Notes");
    {
        auto started = e2e::Process::Start("\"" + program + "\"", kit);
        EXPECT_TRUE(e2e::WaitWindow("Postvane", started.Id(), e2e::kWait, "PostvaneMainScr"));
        started.Kill();
    }

    // The second takes the rest with it; the library was on disk when it came, and is asked about.
    EXPECT_EQ(RemoveFromWinesList("RWUNINST #2", "Tamsel Notes", "Yes"),
              "'Tamsel Notes' was removed: every change recorded in its installation log was taken back.");
    EXPECT_EQ(LibraryMark(), "unregistered");
    // The settings the mailer wrote of itself when it was started are the user's.
    EXPECT_EQ(Changes(before, {"HKEY_USERS\\S-1-5-21-0-0-0-1000\\Software\\Postvane"}), "");
}

// A run stopped at a point of its installation as a kill would stop it (the setup-toolkit
// library ends the process instead of writing the record named): the next start of the first
// stage finds the run, undoes it, and the prefix is as it was before the run.
struct StopPoint {
    const char* name;
    std::string at;  // RWKIT32_STOP_AT: the nth record, or the nth record holding a text
    Next next = Next::Undone;
};

void PrintTo(const StopPoint& p, std::ostream* out) { *out << p.name; }

class Stopped : public Installing, public ::testing::WithParamInterface<StopPoint> {};

TEST_P(Stopped, TheNextStartUndoesTheRunAndThePrefixIsAsItWas) {
    const StopPoint& p = GetParam();
    ManyFiles(40);
    ThereBefore();
    const e2e::PrefixSnapshot before = e2e::TakeSnapshot();
    ASSERT_TRUE(RunStoppedAt(p.at));
    EXPECT_EQ(StartAgainAfterTheStop(), p.next);
    std::vector<std::string> replaced;
    if (p.next == Next::Complete) {
        EXPECT_EQ(RemoveFromWinesList("RWUNINST #1", "Postvane", "Yes"), kRemovedPostvane);
        // The run was complete, and a removal from the list takes the product away without
        // bringing old versions back: the library stays as the package left it, counted for its
        // vendor again, and the user's file went with the product's of its name.
        EXPECT_EQ(SharedCount(kSharedLibrary), 1u);
        EXPECT_FALSE(fs::exists(fs::path(kDefaultDest) / "F0005.TXT"));
        replaced = {kSharedLibrary, kDefaultDest + "F0005.TXT"};
    }
    EXPECT_EQ(Changes(before, {}, replaced), "");
    EXPECT_EQ(LeftOfTheRuns(), std::vector<std::string>{});
}

const std::string kApp = "\"C:\\Program Files\\Postvane";
const std::string kEntry = "\"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";

INSTANTIATE_TEST_SUITE_P(
    Points, Stopped,
    ::testing::Values(
        StopPoint{"BeforeTheFirstRecord", "1", Next::NothingToUndo},
        StopPoint{"TheDataDirectoryMade", "1:COMMIT\tCreateDir"},
        StopPoint{"TheFirstFileInstalled", "1:ACTIONNOTE\tFile was not found"},
        StopPoint{"ANewFileRecordedNotMade", "4:ACTIONNOTE\tInstall call in"},
        StopPoint{"TheVendorsLibraryBeingKept", "1:ACTIONNOTE\tKept \"C:\\Program Files\\Common Files\\TESTSRV.DLL"},
        StopPoint{"TheVendorsLibraryKept", "1:ACTIONNOTE\tInstall call in \"C:\\Program Files\\Common Files"},
        StopPoint{"TheVendorsLibraryReplaced", "1:ACTIONNOTE\tOld value 4:01000000"},
        StopPoint{"ItsCountRaised", "1:COMMIT\tSharedFile"},
        StopPoint{"TheUsersFileReplaced", "1:COMMIT\tPrivateFile\t" + kApp + "\\F0005.TXT"},
        StopPoint{"InTheMiddleOfTheFiles", "20:COMMIT\tPrivateFile"},
        StopPoint{"TheLastFileInstalled", "1:COMMIT\tPrivateFile\t" + kApp + "\\Data\\F0040.TXT"},
        StopPoint{"TheLibraryRegistered", "1:COMMIT\tDllSelfRegister"},
        StopPoint{"TheGroupFolderMade", "1:COMMIT\tShellFolder"},
        StopPoint{"TheProgramsLinkMade", "1:COMMIT\tShellLink"},
        StopPoint{"TheAppPathsKeyMade", "1:COMMIT\tRegKey"},
        StopPoint{"TheAppPathsValueWritten", "1:COMMIT\tRegValue"},
        StopPoint{"TheLogsCopyReserved", "1:COMMIT\tPrivateFile\t" + kApp + "\\RWUNINST.LOG"},
        StopPoint{"TheUninstallEntryMade", "1:COMMIT\tRegKey\t" + kEntry},
        StopPoint{"TheUninstallEntryWritten", "1:COMMIT\tRegValue\t" + kEntry + "\\RWUNINST #1\", \"UninstallString"},
        StopPoint{"TheLogCopiedButTheRunNotComplete", "1:NOTE\tThe installation is complete."},
        StopPoint{"TheRunComplete", "1:BEGIN\tC:\\Program Files\\Postvane\\RWUNINST.LOG", Next::Complete}),
    [](const auto& c) { return std::string(c.param.name); });

// A run that fails gives back what it replaced, byte for byte and with their dates: the user's
// own file in the application directory, another vendor's library, and that library's count.
TEST_F(Installing, AFailedRunGivesBackWhatItReplacedWithItsDateAndTheCountAsItWas) {
    ManyFiles(6);
    ThereBefore();
    // The last file's source is missing: the run is aborted there.
    AddFile("MISSING.DAT", "never there", "");
    fs::remove(package / "MISSING.DAT");
    const e2e::PrefixSnapshot before = e2e::TakeSnapshot();
    ASSERT_TRUE(StartInstalling(package));
    EXPECT_EQ(NextBox().text, "Setup is about to replace a pre-existing file(s).  This may cause loss of data for an "
                              "existing application.\n\nCancel setup?");
    last.Press("No");
    NextBox();
    last.Press("Yes");
    EXPECT_EQ(NextBox(), Expected("Setup Message",
                                  "Could not open the file named:\n\n" + (package / "MISSING.DAT").string(), 50));
    // Both were replaced by then.
    EXPECT_EQ(e2e::ReadFile(fs::path(kDefaultDest) / "F0005.TXT"), std::string(5 * 37, 'f'));
    EXPECT_EQ(e2e::ReadFile(kSharedLibrary), e2e::ReadFile(BuiltKit() / "rwkit32_test_server.dll"));
    EXPECT_EQ(SharedCount(kSharedLibrary), 2u);
    last.Press("Abort");
    NextBox();
    last.Press("Yes");
    EndsInterrupted(4);
    EXPECT_EQ(RemovalsMessage(), kUndone);
    EXPECT_EQ(e2e::ReadFile(fs::path(kDefaultDest) / "F0005.TXT"), "The user's own notes, which no installation may lose.\r\n");
    EXPECT_EQ(e2e::ReadFile(kSharedLibrary), "another vendor's library");
    EXPECT_EQ(SharedCount(kSharedLibrary), 1u);
    // Their dates too, and nothing else left: the snapshot compares both.
    EXPECT_EQ(Changes(before), "");
    EXPECT_EQ(LeftOfTheRuns(), std::vector<std::string>{});
}

// A full drive: the system's install call leaves a partial temporary copy it does not name.
// The user is told which file could not be installed, the copy goes, so later files still
// fit, and a run ended at such a file leaves the drive as it was.
TEST_F(Installing, AFullDriveLosesNothingAndSaysWhichFile) {
    if (GetDriveTypeA("T:\\") == DRIVE_NO_ROOT_DIR) GTEST_SKIP() << "no drive of 1 MiB in this session";
    const std::string dest = "T:\\Postvane\\";
    Set("Setup", "DefaultDir", "T:\\Postvane");
    // Each big file is larger than what is left on the drive, though its line says otherwise.
    auto add = [&](const std::string& name, size_t size) {
        int n = AddFile(name, std::string(size, 'b'), "");
        Set("Files", "File" + std::to_string(n), "1,," + name + "," + name + ",$(AppPath),,,1/1/95,1000");
    };
    add("BIG.DAT", 700000);
    add("SMALL.TXT", 2000);
    add("BIG2.DAT", 700000);
    const e2e::PrefixSnapshot before = e2e::TakeSnapshot();
    ASSERT_TRUE(StartInstalling(package));
    const std::string full = "Out of space on destination drive T:";
    EXPECT_EQ(NextBox(), Expected(kTitle, dest + "BIG.DAT\n\n" + full, 306));
    last.Press("Ignore");
    NextBox();
    last.Press("Yes");
    EXPECT_EQ(NextBox(), Expected(kTitle, dest + "BIG2.DAT\n\n" + full, 306));
    // The copy the first call left went, so the file after it was installed.
    EXPECT_EQ(e2e::ReadFile(dest + "SMALL.TXT"), std::string(2000, 'b'));
    for (const std::string& name : NamesIn(dest)) EXPECT_NE(name.substr(0, 3), "ver") << name;
    Shot("rigwell-drive-full");
    last.Press("Abort");
    NextBox();
    last.Press("Yes");
    EndsInterrupted(4);
    EXPECT_EQ(RemovalsMessage(), kUndone);
    EXPECT_EQ(NamesIn("T:\\"), std::vector<std::string>{});
    EXPECT_EQ(Changes(before), "");
}

// The long check beside the suite (the target stop_points_long, not a test of ctest): the
// installation of the sample package with its shared library and registration data, over
// another vendor's copy of that library and beside the user's own file, stopped at each record
// its run writes, one run each. Every stopped run is undone by the next start, or removed from
// the list where it had completed (the library then stays as the package left it), and the
// prefix compared with its snapshot.
TEST_F(Installing, DISABLED_EveryStopPointOfTheSampleInstallation) {
    AddLibraryAndRegistrationData();
    ThereBefore();
    const e2e::PrefixSnapshot before = e2e::TakeSnapshot();
    int runs = 0, equal = 0;
    std::string differing;
    for (int n = 1;; ++n) {
        if (!RunStoppedAt(std::to_string(n))) {
            // Past its last record the run ends in success: that installation goes too.
            RemoveFromWinesList("RWUNINST #1", "Postvane", "Yes");
            break;
        }
        ++runs;
        const Next next = StartAgainAfterTheStop();
        if (next == Next::Complete) RemoveFromWinesList("RWUNINST #1", "Postvane", "Yes");
        std::string changes = Changes(before, {}, next == Next::Complete ? std::vector<std::string>{kSharedLibrary}
                                                                          : std::vector<std::string>{});
        for (const std::string& left : LeftOfTheRuns()) changes += "+ left of the runs: " + left + "\n";
        const char* how = next == Next::Undone ? "undone" : next == Next::Complete ? "complete, removed" : "nothing to undo";
        if (changes.empty())
            ++equal;
        else
            differing += "stop " + std::to_string(n) + ":\n" + changes;
        std::printf("stop at record %3d: %-18s %s\n%s", n, how, changes.empty() ? "as before" : "DIFFERS:",
                    changes.c_str());
        std::fflush(stdout);
        // A difference stays out of the next run's comparison.
        if (!changes.empty()) {
            ForgetInstallations();
            Clear();
            ForgetRuns();
        }
        // The next run finds the other vendor's library again, not the package's.
        if (!changes.empty() || next == Next::Complete) ThereBefore();
    }
    std::printf("stop_points_long: %d of %d stopped runs left the prefix equal to its snapshot\n", equal, runs);
    EXPECT_EQ(equal, runs) << differing;
}

TEST_F(Installing, ASecondStartDuringARunIsRefusedAndChangesNothing) {
    setup = StartFirstStage(package);
    HWND welcome = e2e::WaitWindow(kTitle, 0, e2e::kWait, "#32770");
    ASSERT_TRUE(welcome);
    const e2e::PrefixSnapshot during = e2e::TakeSnapshot();
    const std::vector<std::string> runs = LeftOfTheRuns();
    ASSERT_EQ(runs, std::vector<std::string>{"RUN1.LOG"});
    const fs::path diagnostics = kit / "second start.txt";
    const std::string quiet = " /quiet /log=" + Quoted(diagnostics);
    const std::string setupExe = Quoted(kit / "SETUP.exe") + " " + Quoted(package);
    const std::string rigwellExe = Quoted(kit / "Rigwell.exe") + " " + Quoted(package) + " " + Quoted(log) + " " +
                                   Quoted(InstalledRemoval());
    // Told in a box, or, unattended, in the diagnostic log and the exit code alone.
    struct Start {
        const char* name;
        std::string command;
        DWORD code;
        const char* logged;
    } starts[] = {
        {"the first stage", setupExe, 97, nullptr},
        {"Rigwell itself", rigwellExe, 5, nullptr},
        {"the first stage, quiet", setupExe + quiet, 2, "SETUP refused: another installation is running"},
        {"Rigwell itself, quiet", rigwellExe + quiet, 2, "Rigwell refused: another installation is running"},
    };
    for (const Start& start : starts) {
        SCOPED_TRACE(start.name);
        fs::remove(diagnostics);
        auto second = e2e::Process::Start(start.command, kit);
        if (start.logged) {
            EXPECT_EQ(second.WindowsUntilEnd(), std::vector<std::string>{});
            EXPECT_TRUE(Holds(DiagnosticLines(diagnostics), start.logged));
        } else {
            auto box = e2e::WaitMessageBox(second.Id());
            ASSERT_TRUE(box);
            EXPECT_EQ(BoxOf(*box), Expected("Setup", kBusy, 48));
            Shot("rigwell-second-start");
            box->Press("OK");
        }
        EXPECT_EQ(second.WaitExit(), start.code);
        EXPECT_EQ(e2e::Listed(e2e::SnapshotDifferences(during, e2e::TakeSnapshot(), {{kit.string()}, {}})), "");
        EXPECT_EQ(LeftOfTheRuns(), runs);
    }
    EXPECT_TRUE(e2e::Visible(welcome));
    LeaveAtTheWelcome();
}

// A log cut off at a place: the removal from the list undoes what it can read and keeps the
// entry and the log; once the cut-off part is put back, a second try removes the rest.
struct Cut {
    const char* name;
    std::string after;  // the cut falls right after the first occurrence of this text
    size_t more;        // and so many characters more
    std::string listed;
};

void PrintTo(const Cut& c, std::ostream* out) { *out << c.name; }

class CutOff : public Installing, public ::testing::WithParamInterface<Cut> {};

TEST_P(CutOff, TheLogKeepsItsEntryAndRemovesCompletelyOnceRepaired) {
    const Cut& c = GetParam();
    const e2e::PrefixSnapshot before = e2e::TakeSnapshot();
    ASSERT_TRUE(StartInstalling(package));
    EndsInSuccess();
    const fs::path appLog = fs::path(kDefaultDest) / "RWUNINST.LOG";
    const std::string whole = e2e::ReadFile(appLog);
    const size_t at = whole.find(c.after);
    ASSERT_NE(at, std::string::npos);
    const size_t cut = at + c.after.size() + c.more;
    e2e::WriteFile(appLog, whole.substr(0, cut));

    const std::string first = RemoveFromWinesList("RWUNINST #1", "Postvane");
    EXPECT_NE(first.find(c.listed), std::string::npos) << first;
    EXPECT_NE(first.find("It stays in the list of installed programs"), std::string::npos) << first;
    EXPECT_EQ(TextValue(kUninstall + "\\RWUNINST #1", "DisplayName"), "Postvane");
    ASSERT_TRUE(fs::exists(appLog));

    // Mended: what was cut off is put back after what is left to undo.
    e2e::WriteFile(appLog, e2e::ReadFile(appLog) + whole.substr(cut));
    EXPECT_EQ(RemoveFromWinesList("RWUNINST #1", "Postvane"), kRemovedPostvane);
    EXPECT_EQ(Changes(before), "");
}

INSTANTIATE_TEST_SUITE_P(
    Places, CutOff,
    ::testing::Values(Cut{"InItsFirstLine", "BEGIN", 3, "Line 1 of the log (the line is cut off)"},
                      Cut{"InsideAFilesRecords", "ACTION\tPrivateFile\t" + kApp + "\\Postvane.hlp", 0,
                          "(the line is cut off)"},
                      Cut{"AtTheEndOfALine", "COMMIT\tPrivateFile\t" + kApp + "\\Postvane.exe\"\r\n", 0,
                          "before the installation was complete"}),
    [](const auto& c) { return std::string(c.param.name); });

// Unattended runs of the first stage: with its switches after the package folder, and the
// diagnostic log in the installation disk's folder.
class Unattended : public Installing {
protected:
    e2e::Process StartWith(const std::string& switches) {
        return e2e::Process::Start(Quoted(kit / "SETUP.exe") + " " + Quoted(package) + " " + switches + " /log=" +
                                       Quoted(diagnostics()),
                                   kit);
    }
    fs::path diagnostics() const { return kit / "setup log.txt"; }
    // The removal utility's command line, as it recorded it.
    std::string RemovalRecord() const { return e2e::ReadFile(kit / "RWUNINST.REC"); }
};

TEST_F(Unattended, AQuietInstallShowsNoWindowAndItsQuietRemovalLeavesNothing) {
    const e2e::PrefixSnapshot before = e2e::TakeSnapshot();
    setup = StartWith("/quiet");
    EXPECT_EQ(setup.WindowsUntilEnd(e2e::Millis{60000}), std::vector<std::string>{});
    EXPECT_EQ(setup.WaitExit(), 6u);
    EXPECT_EQ(NamesIn(kDefaultDest), (std::vector<std::string>{"Postvane.exe", "Postvane.hlp", "RWUNINST.LOG"}));

    // The log: the first stage, then Rigwell step by step, file by file, to its exit code.
    const std::vector<std::string> lines = DiagnosticLines(diagnostics());
    ASSERT_GE(lines.size(), 10u);
    EXPECT_EQ(lines.front(), "SETUP start " + Logged(Quoted(package)) + " /quiet /log=" + Logged(Quoted(diagnostics())));
    EXPECT_EQ(lines[1].rfind("Rigwell start ", 0), 0u) << lines[1];
    for (const std::string& line :
         {std::string("Rigwell step InitResourceTexts"), std::string("Rigwell step CopyFileSection"),
          "Rigwell file " + Logged(kDefaultDest + "Postvane.exe") + ": installed",
          std::string("Rigwell step RegisterRemovalUtility"),
          std::string("Rigwell answer OK (unattended: the end is told by the exit code)"),
          std::string("Rigwell exit code 6 (installed)")})
        EXPECT_TRUE(Holds(lines, line)) << line;
    EXPECT_EQ(lines.back(), "SETUP exit code 6");

    // The uninstall entry, as the list of programs and deployment tools read it.
    const std::string entry = kUninstall + "\\RWUNINST #1";
    const std::string removal = InstalledRemoval() + " -n \"" + kDefaultDest + "RWUNINST.LOG\" ";
    EXPECT_EQ(TextValue(entry, "DisplayName"), "Postvane");
    EXPECT_EQ(TextValue(entry, "UninstallString"), removal);
    EXPECT_EQ(TextValue(entry, "QuietUninstallString"), removal + "/quiet");
    EXPECT_EQ(TextValue(entry, "Publisher"), "Tamsel Software");
    // The program's version, as RWPACK read it into its file line.
    const std::string line = Get("Files", "File1");
    EXPECT_EQ(TextValue(entry, "DisplayVersion"), line.substr(line.rfind(',') + 1));
    EXPECT_EQ(TextValue(entry, "DisplayIcon"), kDefaultDest + "Postvane.exe");
    EXPECT_EQ(TextValue(entry, "InstallLocation"), kDefaultDest);
    DWORD perCluster = 0, perSector = 0, free = 0, total = 0;
    ASSERT_TRUE(GetDiskFreeSpaceA("C:\\", &perCluster, &perSector, &free, &total));
    const uintmax_t unit = uintmax_t{perCluster} * perSector;
    uintmax_t taken = 0;
    for (const char* file : {"Postvane.exe", "Postvane.hlp"}) taken += (fs::file_size(kDefaultDest + file) + unit - 1) / unit * unit;
    EXPECT_EQ(e2e::RegistryNumber(HKEY_LOCAL_MACHINE, entry, "EstimatedSize"), (taken + 1023) / 1024);
    EXPECT_EQ(e2e::RegistryNumber(HKEY_LOCAL_MACHINE, entry, "NoModify"), 1u);
    EXPECT_EQ(e2e::RegistryNumber(HKEY_LOCAL_MACHINE, entry, "NoRepair"), 1u);

    // Removed by its quiet uninstall string as a deployment tool runs it: nothing shown, all gone.
    auto quiet = e2e::Process::Start(TextValue(entry, "QuietUninstallString"), kit);
    EXPECT_EQ(quiet.WindowsUntilEnd(e2e::Millis{60000}), std::vector<std::string>{});
    EXPECT_EQ(quiet.WaitExit(), 0u);
    EXPECT_EQ(Changes(before), "");
}

TEST_F(Unattended, AQuietRunThatMeetsAMissingSourceEndsWithItsCodeAndLeavesThePrefixAsItWas) {
    fs::remove(package / "Postvane.hlp");
    const e2e::PrefixSnapshot before = e2e::TakeSnapshot();
    setup = StartWith("/quiet");
    EXPECT_EQ(setup.WindowsUntilEnd(e2e::Millis{60000}), std::vector<std::string>{});
    EXPECT_EQ(setup.WaitExit(), 11u);
    EXPECT_EQ(Changes(before), "");
    // Undone by the removal utility, quiet and hidden, which Rigwell waited for.
    EXPECT_EQ(RemovalRecord(), InstalledRemoval() + " -n \"" + StageLog() + "\" -e 2 -f /log=" +
                                   Quoted(diagnostics()) + " /quiet\r\nshow 0\r\n");
    const std::vector<std::string> lines = DiagnosticLines(diagnostics());
    for (const std::string& line :
         {"Rigwell box \"Setup Message\" [exclamation; Abort Retry Ignore]: Could not open the file named:\\n\\n" +
              Logged(package / "Postvane.hlp"),
          std::string("Rigwell answer Abort (unattended: a missing source file or disk fails the run)"),
          std::string("RWUNINST exit code 0 (removed: every change its installation log records was undone)"),
          std::string("Rigwell exit code 11 (a source file or disk is missing (unattended); undone)")})
        EXPECT_TRUE(Holds(lines, line)) << line;
    EXPECT_EQ(lines.back(), "SETUP exit code 11");
}

TEST_F(Unattended, APassiveRunShowsTheCopyDialogAndAsksNothing) {
    // A large file, so that the copy dialog is there for a while.
    AddFile("BIG.DAT", std::string(64 << 20, 'x'), "");
    setup = StartWith("/passive");
    // Every window it shows, watched from its start to its end.
    std::vector<std::string> seen;
    std::thread watcher([&] { seen = setup.WindowsUntilEnd(e2e::Millis{60000}); });
    // It is busy in the install call of the large file most of the time.
    HWND copy = WaitBusyDialog(kTitle, "Destination File:");
    // At once: its bar moves until it goes.
    if (copy) Shot("rigwell-passive-copy");
    watcher.join();
    std::string windows;
    for (const std::string& window : seen) windows += "\n  " + window;
    EXPECT_TRUE(copy) << "no copy dialog; the windows seen:" << windows;
    EXPECT_EQ(setup.WaitExit(), 6u);
    EXPECT_TRUE(Holds(seen, "RigwellBackdrop 'Postvane Setup'"));
    for (const std::string& window : seen) EXPECT_EQ(window.rfind("box ", 0), std::string::npos) << window;
    EXPECT_TRUE(fs::exists(kDefaultDest + "BIG.DAT"));
}

TEST_F(Unattended, ASwitchItDoesNotKnowIsRefusedBeforeAnythingChanges) {
    const e2e::PrefixSnapshot before = e2e::TakeSnapshot();
    auto quiet = StartWith("/quiet /S");
    EXPECT_EQ(quiet.WindowsUntilEnd(), std::vector<std::string>{});
    EXPECT_EQ(quiet.WaitExit(), 2u);
    EXPECT_TRUE(Holds(DiagnosticLines(diagnostics()), "SETUP switches refused: there is no switch /S"));

    auto interactive = e2e::Process::Start(Quoted(kit / "SETUP.exe") + " " + Quoted(package) + " /S", kit);
    auto box = e2e::WaitMessageBox(interactive.Id());
    ASSERT_TRUE(box);
    EXPECT_EQ(BoxOf(*box), Expected("Setup", "Invalid command-line parameters.  Unable to continue.", kIconStop));
    ShotOf(box->hwnd, "setup-unknown-switch");
    box->Press("OK");
    EXPECT_EQ(interactive.WaitExit(), 90u);

    auto usage = e2e::Process::Start(Quoted(kit / "SETUP.exe") + " /?", kit);
    box = e2e::WaitMessageBox(usage.Id());
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text.rfind("SETUP.EXE [package folder] [switches]\n", 0), 0u) << box->text;
    EXPECT_NE(box->text.find("\n11\ta source file or disk is missing (unattended); undone"), std::string::npos);
    ShotOf(box->hwnd, "setup-usage");
    box->Press("OK");
    EXPECT_EQ(usage.WaitExit(), 2u);
    EXPECT_EQ(Changes(before), "");
}

}  // namespace
