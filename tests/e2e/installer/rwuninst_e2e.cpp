// RWUNINST.EXE under Wine on installations made by hand through the setup-toolkit library:
// started from Wine's list of installed programs as `wine uninstaller --remove` starts it, or
// as the installer starts it after a failed run; every question and message read and
// answered, and the prefix compared with its snapshot from before the installation.
#include "prefix_snapshot.h"
#include "rigwell_kit.h"
#include "removal/removal_screen_win32.h"

#include <commctrl.h>
#include <ddeml.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

const fs::path kBuilt = fs::path(E2E_BUILD_DIR) / "installer";
// Key constants spell out the root's name because the log's records do so too; Root turns that
// name into a handle before a registry call.
const std::string kUninstall = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
const std::string kSharedDlls = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs";
// File notes one of these two texts in each file's action. The first test expects a file noted as
// up to date to outlast the removal, while a copied one goes.
const std::string kCopied = "File was not found or was an older version -- new file copied";
const std::string kUpToDate = "File currently on disk was already up to date";

// Quotes inside the text are left as they are: the caption Read "me", first goes to the library as
// "Read "me", first".
std::string Q(const std::string& text) { return "\"" + text + "\""; }
std::string Q(const fs::path& path) { return Q(path.string()); }

// Splits a full key name at its first backslash: "HKEY_LOCAL_MACHINE\SOFTWARE\Tamsel Test" returns
// HKEY_LOCAL_MACHINE and leaves "SOFTWARE\Tamsel Test" in `rest`. A name that does not begin with
// HKEY_CURRENT_USER is taken as HKEY_LOCAL_MACHINE, so no other root can be used here.
HKEY Root(const std::string& key, std::string& rest) {
    size_t cut = key.find('\\');
    rest = cut == std::string::npos ? "" : key.substr(cut + 1);
    return key.rfind("HKEY_CURRENT_USER", 0) == 0 ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE;
}

// Writes the bytes of `data` unchanged, so the caller must shape them for the type: Text for
// REG_SZ, Number for REG_DWORD. The key is created, with any missing parents, or opened when it
// exists.
void SetValue(const std::string& key, const std::string& name, DWORD type, const std::string& data) {
    std::string rest;
    HKEY root = Root(key, rest), made;
    // A failure here leaves only this function, not the test that called it.
    ASSERT_EQ(RegCreateKeyExA(root, rest.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &made, nullptr), ERROR_SUCCESS);
    RegSetValueExA(made, name.c_str(), 0, type, reinterpret_cast<const BYTE*>(data.data()), static_cast<DWORD>(data.size()));
    RegCloseKey(made);
}

// The stored size of a REG_SZ value includes its terminating null. It is added as a counted string
// because appending the literal "\0" would add nothing.
std::string Text(const std::string& text) { return text + std::string(1, '\0'); }
// The four bytes as they lie in memory, which is the form REG_DWORD data takes.
std::string Number(DWORD n) { return std::string(reinterpret_cast<const char*>(&n), 4); }

bool KeyExists(const std::string& key) {
    std::string rest;
    HKEY root = Root(key, rest), opened;
    if (RegOpenKeyExA(root, rest.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS) return false;
    RegCloseKey(opened);
    return true;
}

// Results are ignored on purpose: TearDown calls this for keys that many tests never made, and a
// missing key is as good as a deleted one.
void DeleteTree(const std::string& key) {
    std::string rest;
    HKEY root = Root(key, rest);
    RegDeleteTreeA(root, rest.c_str());
    RegDeleteKeyA(root, rest.c_str());
}

// The setup-toolkit library's logging and shell routines, loaded as the installer loads them.
class Toolkit {
public:
    // A failed load is not reported here; SetUp asserts Loaded() before a test makes its first
    // call.
    explicit Toolkit(const fs::path& dll) : module_(LoadLibraryA(dll.string().c_str())) {}
    // Each object releases the module once, so a copy would release it a second time.
    Toolkit(const Toolkit&) = delete;
    Toolkit& operator=(const Toolkit&) = delete;
    ~Toolkit() {
        if (module_) FreeLibrary(module_);
    }
    bool Loaded() const { return module_ != nullptr; }

    // The routine's signature is built from the arguments as passed: Call("SyncShell",
    // text.c_str(), 7) calls an int32_t(WINAPI*)(const char*, int). Nothing checks this against
    // the library, so number, order and types must match the routine exactly, and strings must go
    // in as c_str().
    template <class... Args>
    int32_t Call(const char* routine, Args... args) {
        using Routine = int32_t(WINAPI*)(Args...);
        // The step through void (*)() keeps GCC from warning about a cast between unlike function
        // types.
        auto entry = reinterpret_cast<Routine>(reinterpret_cast<void (*)()>(GetProcAddress(module_, routine)));
        if (!entry) throw std::runtime_error(std::string("no routine ") + routine);
        return entry(args...);
    }

private:
    HMODULE module_;
};

// Program Manager's DDE conversation, for making groups by hand.
class ProgMan {
public:
    // Program Manager answers to the same name as service and as topic, so one string handle
    // serves for both. When the connection fails, `conversation_` stays null and Execute returns
    // false.
    ProgMan() {
        DdeInitializeA(&instance_, Callback, APPCMD_CLIENTONLY, 0);
        HSZ name = DdeCreateStringHandleA(instance_, "PROGMAN", CP_WINANSI);
        conversation_ = DdeConnect(instance_, name, name, nullptr);
        DdeFreeStringHandle(instance_, name);
    }
    ProgMan(const ProgMan&) = delete;
    ProgMan& operator=(const ProgMan&) = delete;
    // The conversation belongs to the DDE instance, so it is ended before the instance is
    // released.
    ~ProgMan() {
        if (conversation_) DdeDisconnect(conversation_);
        DdeUninitialize(instance_);
    }
    // Sends one bracketed command and waits up to ten seconds for the answer. The command is taken
    // by value because the call wants a pointer to writable bytes, and its size counts the
    // terminating null.
    bool Execute(std::string command) {
        return conversation_ && DdeClientTransaction(reinterpret_cast<BYTE*>(command.data()),
                                                     static_cast<DWORD>(command.size() + 1), conversation_, nullptr, 0,
                                                     XTYP_EXECUTE, 10000, nullptr);
    }

private:
    // DDEML demands a callback even of a client. Execute gets its result from the transaction
    // itself, so there is nothing to handle here.
    static HDDEDATA CALLBACK Callback(UINT, UINT, HCONV, HSZ, HSZ, HDDEDATA, ULONG_PTR, ULONG_PTR) { return nullptr; }
    DWORD instance_ = 0;
    HCONV conversation_ = nullptr;
};

// The windows that Wine's Program Manager opens for a group it shows.
void CloseGroupWindows(const std::string& group) {
    // Several windows may carry the group's name, so the search repeats until it finds none.
    // WM_CLOSE is only posted, hence the wait before the next search, which could otherwise find
    // the same window again.
    while (HWND window = e2e::FindTopWindow(group, 0, "ExplorerWClass")) {
        PostMessageA(window, WM_CLOSE, 0, 0);
        e2e::WaitGone(window, e2e::Millis{5000});
    }
}

// An installation made by hand: each change is made and logged through the library as the
// installer makes and logs it.
class Installation {
public:
    // Keeps a reference, so the toolkit must outlive the installation. Logging lasts as long as
    // this object does, which is why the tests put it in a block of its own: the log must be
    // closed before it is moved, edited or handed to the removal utility.
    Installation(Toolkit& toolkit, const fs::path& log) : toolkit_(toolkit) {
        EXPECT_EQ(toolkit_.Call("EnableLogging", log.string().c_str()), 0);
    }
    Installation(const Installation&) = delete;
    Installation& operator=(const Installation&) = delete;
    ~Installation() { toolkit_.Call("DisableLogging"); }

    // Opens an action, which Commit or Abort must end before the next one begins. The change
    // itself is made in between, as is any Note. Data with two fields has each quoted and joined
    // by a comma and a blank, as in "Tamsel Test", "Tamsel".
    void Begin(const std::string& key, const std::string& data) {
        EXPECT_EQ(toolkit_.Call("NewAction", key.c_str(), data.c_str()), 0);
    }
    void Commit() { EXPECT_EQ(toolkit_.Call("CommitAction"), 0); }
    void Abort() { EXPECT_EQ(toolkit_.Call("AbortAction"), 0); }
    void Note(const std::string& note) { EXPECT_EQ(toolkit_.Call("AddActionNote", note.c_str()), 0); }

    void Dir(const fs::path& dir) {
        Begin("CreateDir", Q(dir));
        fs::create_directory(dir);
        Commit();
    }
    // A file copied from `source`, or found up to date where it was already.
    void File(const std::string& key, const fs::path& path, const fs::path& source = {}) {
        Begin(key, Q(path));
        bool there = fs::exists(path);
        if (!there) {
            if (source.empty())
                e2e::WriteFile(path, "installed " + path.filename().string());
            else
                fs::copy_file(source, path);
        }
        Note(there ? kUpToDate : kCopied);
        Commit();
        if (key == "SharedFile") {
            std::optional<DWORD> count = rigwell_kit::SharedCount(path.string());
            SetValue(kSharedDlls, path.string(), REG_DWORD, Number((count ? *count : there ? 1 : 0) + 1));
        }
    }
    void Library(const fs::path& dll) {
        Begin("DllSelfRegister", Q(dll));
        EXPECT_EQ(static_cast<int16_t>(toolkit_.Call("DLLSelfRegister", dll.string().c_str())), 0);
        Commit();
    }
    void Program(const fs::path& exe) {
        Begin("ExeSelfRegister", Q(exe));
        EXPECT_EQ(toolkit_.Call("SyncShell", (Q(exe) + " /REGSERVER").c_str(), 7), -1);
        Commit();
    }
    void Key(const std::string& parent, const std::string& subkey) {
        Begin("RegKey", Q(parent) + ", " + Q(subkey));
        std::string rest;
        HKEY root = Root(parent + "\\" + subkey, rest), made;
        EXPECT_EQ(RegCreateKeyExA(root, rest.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &made, nullptr), ERROR_SUCCESS);
        RegCloseKey(made);
        Commit();
    }
    void Value(const std::string& key, const std::string& name, const std::string& text) {
        Begin("RegValue", Q(key) + ", " + Q(name));
        SetValue(key, name, REG_SZ, Text(text));
        Commit();
    }
    void Folder(const std::string& folder) {
        Begin("ShellFolder", Q(folder));
        EXPECT_EQ(toolkit_.Call("fCreateShellFolder", folder.c_str()), 1);
        Commit();
    }
    void Link(const std::string& folder, const std::string& caption, const fs::path& target) {
        Begin("ShellLink", Q(folder) + ", " + Q(caption));
        std::string shown = caption;
        for (char& ch : shown)
            if (ch == '"') ch = '\'';
        EXPECT_EQ(toolkit_.Call("fCreateShellLink", folder.c_str(), shown.c_str(), target.string().c_str(), ""), 1);
        Commit();
    }
    void Group(ProgMan& progman, const std::string& group) {
        Begin("ProgManGroup", Q(group));
        EXPECT_TRUE(progman.Execute("[CreateGroup(" + group + ")]"));
        Commit();
    }
    void Item(ProgMan& progman, const std::string& group, const std::string& caption, const fs::path& target) {
        Begin("ProgManItem", Q(group) + ", " + Q(caption));
        EXPECT_TRUE(progman.Execute("[AddItem(" + Q(target) + "," + caption + ")]"));
        Commit();
    }

private:
    Toolkit& toolkit_;
};

// The log goes into the application directory, as the installer moves it at the end.
void MoveLog(const fs::path& from, const fs::path& to) {
    // The copy throws when the target exists, so the original is not removed unless the copy was
    // made.
    fs::copy_file(from, to);
    fs::remove(from);
}

// The uninstall entry that the installer writes (not logged): "RWUNINST #n".
std::string AddUninstallEntry(const std::string& displayName, const fs::path& program, const fs::path& log) {
    // Takes the first free number from 1 up. TearDown clears only 1 to 9.
    int n = 1;
    while (KeyExists(kUninstall + "\\RWUNINST #" + std::to_string(n))) ++n;
    std::string key = kUninstall + "\\RWUNINST #" + std::to_string(n);
    std::string command = program.string();
    // The program's path is quoted only when a blank or comma calls for it, the log's path in
    // every case. With the kit in "C:\Rigwell Kit" both end up quoted. There is no -f here, so the
    // utility is expected to ask before it removes anything.
    if (command.find_first_of(" ,") != std::string::npos) command = Q(command);
    SetValue(key, "DisplayName", REG_SZ, Text(displayName));
    SetValue(key, "UninstallString", REG_SZ, Text(command + " -n " + Q(log) + " "));
    // Only the entry's own name is returned, since that is what `uninstaller --remove` takes.
    return "RWUNINST #" + std::to_string(n);
}

using rigwell_kit::Box;
using rigwell_kit::ProgramsFolder;
using rigwell_kit::Shot;
using rigwell_kit::ShotOf;

class RemovalUtility : public ::testing::Test {
protected:
    void SetUp() override {
        name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        kit = fs::path("C:\\Rigwell Kit") / name;
        work = fs::path(E2E_BUILD_DIR) / "e2e-work" / name;
        app = fs::path("C:\\Program Files\\Tamsel, A B");
        common = fs::path("C:\\Program Files\\Common Files\\Tamsel Shared");
        for (const fs::path& dir : {kit, work}) {
            fs::remove_all(dir);
            fs::create_directories(dir);
        }
        for (const char* file : {"RWUNINST.EXE", "RWKIT32.DLL", "rwkit32_test_server.dll", "rw_test_exe_server.exe"})
            fs::copy_file(kBuilt / file, kit / file);
        // The self-registering library and program leave their marks outside the prefix.
        SetEnvironmentVariableA("RWKIT32_TEST_MARK", (work / "library.mark").string().c_str());
        SetEnvironmentVariableA("RWTEST_EXE_MARK", (work / "program.mark").string().c_str());
        toolkit = std::make_unique<Toolkit>(kit / "RWKIT32.DLL");
        ASSERT_TRUE(toolkit->Loaded());
    }
    void TearDown() override {
        rigwell_kit::ShotOnFailure();
        toolkit.reset();
        std::error_code ignored;
        for (const fs::path& dir : {kit, app, common, ProgramsFolder() / "Tamsel Test"}) fs::remove_all(dir, ignored);
        fs::remove("C:\\windows\\TAMSEL.INI", ignored);
        DeleteTree("HKEY_LOCAL_MACHINE\\SOFTWARE\\Tamsel Test");
        DeleteTree("HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\TAMSEL.EXE");
        for (int n = 1; n < 10; ++n) DeleteTree(kUninstall + "\\RWUNINST #" + std::to_string(n));
        std::string rest;
        HKEY root = Root(kSharedDlls, rest);
        for (const char* file : {"SHARED.DLL", "OTHER.DLL"}) RegDeleteKeyValueA(root, rest.c_str(), (common / file).string().c_str());
        RegDeleteKeyA(root, rest.c_str());  // only when empty, as a fresh prefix has none
        SetEnvironmentVariableA("RWKIT32_TEST_MARK", nullptr);
        SetEnvironmentVariableA("RWTEST_EXE_MARK", nullptr);
    }

    // The next message box of the process, read, or an empty box when none came.
    Box NextBox(DWORD process = 0) {
        // Process 0 accepts a box of any process. That is needed when Wine's uninstaller starts
        // the utility, whose id the test does not know.
        auto box = e2e::WaitMessageBox(process);
        if (!box) return {};
        // Kept for the answer, since the returned Box holds only what is compared. When no box
        // comes, `last` still holds the previous one.
        last = *box;
        return rigwell_kit::BoxOf(*box);
    }
    // The arguments are passed on as they stand, so the caller quotes any path that has blanks.
    e2e::Process StartRemoval(const std::string& arguments) {
        return e2e::Process::Start(Q(kit / "RWUNINST.EXE") + " " + arguments, kit);
    }
    // Every difference from the snapshot, but the kit the test brought.
    std::string Changes(const e2e::PrefixSnapshot& since) {
        // An empty result means no difference. The snapshot is taken at the call, so the removal
        // must have ended by then. Files in the kit are left out, so a log kept there needs a
        // check of its own.
        return e2e::Listed(e2e::SnapshotDifferences(since, e2e::TakeSnapshot(), {{kit.string()}, {}}));
    }

    std::string name;
    fs::path kit, work, app, common;
    std::unique_ptr<Toolkit> toolkit;
    e2e::MessageBoxInfo last;
};

// Captions are compared with their access-key marks, while Press is given the plain word, as in
// "Yes".
const std::vector<std::string> kYesNo = {"&Yes", "&No"};

TEST_F(RemovalUtility, FromWinesListOfProgramsEverythingGoesAndThePrefixIsAsBefore) {
    // Before the installation: a library of another product, counted once, and a file that
    // the installation finds up to date.
    fs::create_directories(common);
    e2e::WriteFile(common / "OTHER.DLL", "other product");
    SetValue(kSharedDlls, (common / "OTHER.DLL").string(), REG_DWORD, Number(1));
    e2e::WriteFile("C:\\windows\\TAMSEL.INI", "[Tamsel]\r\n");
    const e2e::PrefixSnapshot before = e2e::TakeSnapshot();

    const fs::path log = app / "RWUNINST.LOG";
    const std::string appPaths = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion";
    {
        fs::create_directories(app.parent_path());
        Installation install(*toolkit, kit / "RWSETUP.LOG");
        install.Dir(app);
        install.Dir(app / "Data");
        install.File("PrivateFile", app / "TAMSEL.EXE", kit / "rw_test_exe_server.exe");
        install.File("PrivateFile", app / "Data" / "START.DAT");
        install.File("PrivateFile", "C:\\windows\\TAMSEL.INI");
        install.File("SharedFile", common / "SHARED.DLL", kit / "rwkit32_test_server.dll");
        install.File("SharedFile", common / "OTHER.DLL");
        install.Library(common / "SHARED.DLL");
        install.Program(app / "TAMSEL.EXE");
        install.Key("HKEY_LOCAL_MACHINE\\SOFTWARE", "Tamsel Test");
        install.Value("HKEY_LOCAL_MACHINE\\SOFTWARE\\Tamsel Test", "Path", app.string());
        install.Key(appPaths, "App Paths\\TAMSEL.EXE");
        install.Value(appPaths + "\\App Paths\\TAMSEL.EXE", "", (app / "TAMSEL.EXE").string());
        install.Value(appPaths + "\\App Paths\\TAMSEL.EXE", "Path", app.string());
        install.Folder("Tamsel Test");
        install.Link("Tamsel Test", "Tamsel", app / "TAMSEL.EXE");
        install.Link("Tamsel Test", "Read \"me\", first", app / "Data" / "START.DAT");
    }
    MoveLog(kit / "RWSETUP.LOG", log);
    const std::string entry = AddUninstallEntry("Tamsel Test", kit / "RWUNINST.EXE", log);
    EXPECT_EQ(rigwell_kit::SharedCount((common / "OTHER.DLL").string()), 2u);
    EXPECT_EQ(e2e::ReadFile(work / "library.mark"), "registered");

    auto uninstaller = e2e::Process::Start("uninstaller --remove " + Q(entry), kit);
    EXPECT_EQ(NextBox(), (Box{"Remove Tamsel Test",
                              "Are you sure you want to remove 'Tamsel Test' and all of its components from your computer?",
                              "question", kYesNo}));
    Shot("rwuninst-question");
    last.Press("Yes");

    // The library is no longer counted by anyone: asked, above the progress window.
    EXPECT_EQ(NextBox(), (Box{"Remove Shared File?",
                              "No program on this computer is recorded as using this shared file any more:\n\n" +
                                  (common / "SHARED.DLL").string() +
                                  "\n\nA program that uses it without having recorded so may stop working when it is "
                                  "gone.  Remove the file?",
                              "question",
                              {"&Yes", "&No", "Yes to &All", "No to A&ll"}}));
    HWND progress = e2e::FindTopWindow("Remove Tamsel Test", 0, "#32770");
    ASSERT_TRUE(progress);
    EXPECT_TRUE(e2e::Visible(progress));
    EXPECT_TRUE(e2e::ControlByText(progress, "Removing 'Tamsel Test' from your computer."));
    // The window shows the file asked about, however soon after the last repaint it is asked.
    EXPECT_TRUE(e2e::ControlByText(progress, (common / "SHARED.DLL").string(), "Static"));
    HWND bar = e2e::ControlByText(progress, "", "msctls_progress32");
    ASSERT_TRUE(bar);
    EXPECT_EQ(SendMessageA(bar, PBM_GETPOS, 0, 0), 0);
    ShotOf(progress, "rwuninst-shared-file");
    last.Press("Yes");

    EXPECT_EQ(NextBox(), (Box{"Remove Tamsel Test",
                              "'Tamsel Test' was removed: every change recorded in its installation log was taken back.",
                              "information", {"OK"}}));
    Shot("rwuninst-removed");
    last.Press("OK");
    EXPECT_TRUE(uninstaller.WaitExit());

    EXPECT_EQ(e2e::ReadFile(work / "library.mark"), "unregistered");
    EXPECT_EQ(e2e::ReadFile(work / "program.mark"), "/REGSERVER\r\n/UNREGSERVER\r\n");
    EXPECT_EQ(Changes(before), "");
}

// The removal utility's windows with the screen at 96 and 144 dots per inch: each shows its
// texts whole and is taken as a picture (e2e-shots/rwuninst-<window>-<dpi>dpi.png).
class RemovalResolution : public RemovalUtility, public ::testing::WithParamInterface<int> {
protected:
    std::string ShotName(const char* window) const {
        return std::string("rwuninst-") + window + "-" + std::to_string(GetParam()) + "dpi";
    }
    void ExpectWhole(HWND window, const char* what, std::initializer_list<int> ids) {
        ASSERT_TRUE(window) << what;
        ASSERT_TRUE(e2e::Settle(window)) << what;
        for (int id : ids) {
            HWND element = e2e::ControlById(window, id);
            ASSERT_TRUE(element) << what << " " << id;
            EXPECT_FALSE(e2e::TextClipped(element)) << what << " " << id << " \"" << e2e::Text(element) << "\"";
        }
    }
};

TEST_P(RemovalResolution, ItsWindowsShowTheirTextsWhole) {
    e2e::LogPixels resolution(GetParam());
    // A library that nobody else counts: its question comes above the progress window.
    const fs::path log = app / "RWUNINST.LOG";
    fs::create_directories(app);
    {
        Installation install(*toolkit, kit / "RWSETUP.LOG");
        install.File("PrivateFile", app / "TAMSEL.EXE", kit / "rw_test_exe_server.exe");
        install.Dir(common);
        install.File("SharedFile", common / "SHARED.DLL", kit / "rwkit32_test_server.dll");
    }
    MoveLog(kit / "RWSETUP.LOG", log);
    const std::string entry = AddUninstallEntry("Tamsel Test", kit / "RWUNINST.EXE", log);
    auto uninstaller = e2e::Process::Start("uninstaller --remove " + Q(entry), kit);
    EXPECT_EQ(NextBox().caption, "Remove Tamsel Test");
    rigwell_kit::ShotOf(last.hwnd, ShotName("question"));
    last.Press("Yes");

    EXPECT_EQ(NextBox().caption, "Remove Shared File?");
    HWND question = last.hwnd;
    HWND progress = e2e::FindTopWindow("Remove Tamsel Test", 0, "#32770");
    ExpectWhole(progress, "progress", {rigwell::removal::kHeading});
    RECT client = e2e::ClientSize(progress);
    EXPECT_NEAR(client.right, MulDiv(6600, GetParam(), 1440), 1);
    ExpectWhole(question, "shared-file",
                {IDYES, IDNO, rigwell::removal::kYesToAll, rigwell::removal::kNoToAll});
    rigwell_kit::ShotOf(question, ShotName("shared-file"));
    last.Press("Yes");

    EXPECT_EQ(NextBox().caption, "Remove Tamsel Test");
    rigwell_kit::ShotOf(last.hwnd, ShotName("removed"));
    last.Press("OK");
    EXPECT_TRUE(uninstaller.WaitExit());
}

INSTANTIATE_TEST_SUITE_P(Dpi, RemovalResolution, ::testing::Values(96, 144),
                         [](const auto& p) { return std::to_string(p.param) + "dpi"; });

TEST_F(RemovalUtility, NoToTheQuestionLeavesTheInstallationAsItIs) {
    const fs::path log = app / "RWUNINST.LOG";
    {
        Installation install(*toolkit, kit / "RWSETUP.LOG");
        install.Dir(app);
        install.File("PrivateFile", app / "TAMSEL.EXE");
        install.Key("HKEY_LOCAL_MACHINE\\SOFTWARE", "Tamsel Test");
    }
    MoveLog(kit / "RWSETUP.LOG", log);
    const std::string entry = AddUninstallEntry("Tamsel Test", kit / "RWUNINST.EXE", log);
    // Taken after the installation this time, entry and moved log included, because answering No
    // must leave all of it in place.
    const e2e::PrefixSnapshot installed = e2e::TakeSnapshot();
    auto uninstaller = e2e::Process::Start("uninstaller --remove " + Q(entry), kit);
    EXPECT_EQ(NextBox().caption, "Remove Tamsel Test");
    last.Press("No");
    EXPECT_TRUE(uninstaller.WaitExit());
    // Both have ended, so no box of theirs can come any more.
    EXPECT_FALSE(e2e::WaitMessageBox(0, e2e::Millis{0}));
    EXPECT_EQ(Changes(installed), "");
}

TEST_F(RemovalUtility, QuietItShowsNoWindowKeepsASharedFileNoProgramUsesAndSaysSoInItsCodeAndLog) {
    const e2e::PrefixSnapshot before = e2e::TakeSnapshot();
    const fs::path log = app / "RWUNINST.LOG";
    {
        Installation install(*toolkit, kit / "RWSETUP.LOG");
        install.Dir(app);
        install.File("PrivateFile", app / "TAMSEL.EXE");
        install.Dir(common);
        install.File("SharedFile", common / "SHARED.DLL");
        install.Key("HKEY_LOCAL_MACHINE\\SOFTWARE", "Tamsel Test");
    }
    MoveLog(kit / "RWSETUP.LOG", log);
    AddUninstallEntry("Tamsel Test", kit / "RWUNINST.EXE", log);

    const fs::path diagnostics = work / "removal log.txt";
    auto removal = StartRemoval("-n " + Q(log) + " /quiet /log=" + Q(diagnostics));
    EXPECT_EQ(removal.WindowsUntilEnd(), std::vector<std::string>{});
    EXPECT_EQ(removal.WaitExit(), 7u);

    // The library stays, counted by nobody; the rest is as it was before.
    EXPECT_TRUE(fs::exists(common / "SHARED.DLL"));
    EXPECT_FALSE(rigwell_kit::SharedCount((common / "SHARED.DLL").string()));
    fs::remove_all(common);
    EXPECT_EQ(Changes(before), "");

    const std::vector<std::string> lines = rigwell_kit::DiagnosticLines(diagnostics);
    ASSERT_GE(lines.size(), 4u);
    using rigwell_kit::Holds;
    using rigwell_kit::Logged;
    EXPECT_EQ(lines.front(), "RWUNINST start -n " + Q(Logged(log)) + " /quiet /log=" + Q(Logged(diagnostics)));
    EXPECT_TRUE(Holds(lines, "RWUNINST answer Yes (unattended: the removal was asked for)"));
    EXPECT_TRUE(Holds(lines, "RWUNINST answer No (unattended: a shared file that no program is recorded as using is kept)"));
    EXPECT_TRUE(Holds(lines, "RWUNINST undo " + Logged(app / "TAMSEL.EXE")));
    EXPECT_EQ(lines.back(),
              "RWUNINST exit code 7 (removed, but shared files that no program is recorded as using any more were kept)");
}

TEST_F(RemovalUtility, AfterAFailedInstallationItWaitsForSetupThenUndoesWithoutAQuestion) {
    const e2e::PrefixSnapshot before = e2e::TakeSnapshot();
    const fs::path log = kit / "RWSETUP.LOG";
    {
        Installation install(*toolkit, log);
        install.Dir(app);
        install.File("PrivateFile", app / "TAMSEL.EXE");
        install.Dir(common);
        install.File("SharedFile", common / "SHARED.DLL");
        install.Key("HKEY_LOCAL_MACHINE\\SOFTWARE", "Tamsel Test");
        install.Value("HKEY_LOCAL_MACHINE\\SOFTWARE\\Tamsel Test", "Path", app.string());
        install.Folder("Tamsel Test");
        install.Link("Tamsel Test", "Tamsel", app / "TAMSEL.EXE");
        // Cancelled here: the copy's action is aborted and nothing of it is on disk.
        install.Begin("PrivateFile", Q(app / "LATER.DLL"));
        install.Abort();
    }
    // Setup still shows its last message when the removal starts.
    auto setup = e2e::Process::Start(Q(fs::path(E2E_BUILD_DIR) / "tests" / "e2e_fixture_app.exe") +
                                         " 64 \"Tamsel Setup\" \"Setup will now start the removal.\"",
                                     kit);
    auto announced = e2e::WaitMessageBox(setup.Id());
    ASSERT_TRUE(announced);
    auto removal = StartRemoval("-n " + Q(log) + " -e 3 -f -w  " + std::to_string(setup.Id()));
    HWND waiting = e2e::WaitWindow("Application Removal", removal.Id(), e2e::kWait, "#32770");
    ASSERT_TRUE(waiting);
    EXPECT_TRUE(e2e::ControlByText(waiting, "Waiting for Setup (process " + std::to_string(setup.Id()) + ") to end..."));
    ShotOf(waiting, "rwuninst-waiting");
    EXPECT_TRUE(e2e::NoMessageBox(waiting));
    EXPECT_TRUE(fs::exists(app / "TAMSEL.EXE"));

    announced->Press("OK");
    EXPECT_EQ(NextBox(removal.Id()),
              (Box{"Application Removal",
                   "The incomplete installation was undone: every change recorded in its log was taken back.",
                   "information", {"OK"}}));
    last.Press("OK");
    EXPECT_EQ(removal.WaitExit(), 0u);
    EXPECT_FALSE(fs::exists(log));
    EXPECT_EQ(Changes(before), "");
}

TEST_F(RemovalUtility, WhatCannotBeRemovedIsListedWithWhyAndTheLogStays) {
    const fs::path log = kit / "RWSETUP.LOG";
    {
        Installation install(*toolkit, log);
        install.Dir(app);
        install.File("PrivateFile", app / "BUSY.DLL");
        install.File("PrivateFile", app / "FREE.DLL");
        // Nothing is registered between the two calls; the record alone is needed, as a kind of
        // action the utility reports instead of undoing.
        install.Begin("RemoteRegister", Q(app / "REMOTE.EXE"));
        install.Commit();
    }
    {
        // Appended by hand after logging has ended, as a record of no known kind. Its tab appears
        // as a blank in the message: FROB x.
        std::string text = e2e::ReadFile(log);
        e2e::WriteFile(log, text + "FROB\tx\r\n");
    }
    // Another program holds the file and lets nobody delete it.
    HANDLE held = CreateFileA((app / "BUSY.DLL").string().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    // The handle shares reading but not deletion, so BUSY.DLL cannot be deleted while it is open.
    // It must stay open until the removal has ended, and the application's folder then stays too
    // because it is not empty.
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    auto removal = StartRemoval("-n " + Q(log) + " -e 1 -f");
    // The line numbers count lines of the log, so adding or moving an action above changes the 10
    // and the 13.
    EXPECT_EQ(NextBox(removal.Id()),
              (Box{"Application Removal",
                   "The incomplete installation was undone, except for these:\n"
                   "Line 10 of the log (a remote registration, which this program cannot undo): RemoteRegister \"" +
                       (app / "REMOTE.EXE").string() +
                       "\"\n"
                       "Line 13 of the log (unknown record): FROB x\n" +
                       (app / "BUSY.DLL").string() +
                       ": it is in use by another program\n\n"
                       "These stay because they are not empty:\n" +
                       app.string() + "\n\nThe log stays, so that the removal can be run on it again:\n" + log.string(),
                   "exclamation", {"OK"}}));
    Shot("rwuninst-not-removed");
    last.Press("OK");
    // Exit code 1 tells the caller that something was left, against 0 after a complete removal.
    EXPECT_EQ(removal.WaitExit(), 1u);
    CloseHandle(held);
    EXPECT_TRUE(fs::exists(app / "BUSY.DLL"));
    // One file that cannot be deleted must not keep the others from going.
    EXPECT_FALSE(fs::exists(app / "FREE.DLL"));
    EXPECT_TRUE(fs::exists(log));
}

TEST_F(RemovalUtility, ProgramManagerGroupsGoThroughItsConversation) {
    const e2e::PrefixSnapshot before = e2e::TakeSnapshot();
    const fs::path log = kit / "RWSETUP.LOG";
    {
        ProgMan progman;
        Installation install(*toolkit, log);
        install.Dir(app);
        install.File("PrivateFile", app / "TAMSEL.EXE");
        install.Group(progman, "Tamsel Test");
        install.Item(progman, "Tamsel Test", "Tamsel", app / "TAMSEL.EXE");
        install.Item(progman, "Tamsel Test", "Remove Tamsel", kit / "RWUNINST.EXE");
    }
    CloseGroupWindows("Tamsel Test");
    const fs::path group = ProgramsFolder() / "Tamsel Test";
    EXPECT_TRUE(fs::exists(group / "Remove Tamsel.lnk"));

    auto removal = StartRemoval("-n " + Q(log) + " -e 2 -f");
    EXPECT_EQ(NextBox(removal.Id()).text,
              "The incomplete installation was undone: every change recorded in its log was taken back.");
    last.Press("OK");
    EXPECT_EQ(removal.WaitExit(), 0u);
    EXPECT_FALSE(fs::exists(group));
    CloseGroupWindows("Tamsel Test");
    EXPECT_EQ(Changes(before), "");
}

TEST_F(RemovalUtility, AFileThatIsNoInstallationLogIsRefusedAndStaysAsItIs) {
    const fs::path notes = kit / "NOTES.TXT";
    e2e::WriteFile(notes, "Dear diary,\r\ntoday I installed nothing.\r\n");
    const std::string entry = AddUninstallEntry("Tamsel Test", kit / "RWUNINST.EXE", notes);
    const e2e::PrefixSnapshot before = e2e::TakeSnapshot();
    auto uninstaller = e2e::Process::Start("uninstaller --remove " + Q(entry), kit);
    EXPECT_EQ(NextBox(), (Box{"Application Removal",
                              "The file\n\n" + notes.string() +
                                  "\n\nis not an installation log: it does not begin as one.\n\nNothing was removed, and "
                                  "the file was left as it is.",
                              "exclamation", {"OK"}}));
    Shot("rwuninst-not-a-log");
    last.Press("OK");
    EXPECT_TRUE(uninstaller.WaitExit());
    EXPECT_EQ(e2e::ReadFile(notes), "Dear diary,\r\ntoday I installed nothing.\r\n");
    // The entry stays with the rest.
    EXPECT_EQ(Changes(before), "");
}

TEST_F(RemovalUtility, AFieldOfAHundredThousandCharactersIsShownShortened) {
    const fs::path log = kit / "RWSETUP.LOG";
    const std::string path = "C:\\" + std::string(100000, 'x') + ".DLL";
    {
        Installation install(*toolkit, log);
        install.Begin("PrivateFile", Q(path));
        install.Commit();
    }
    auto removal = StartRemoval("-n " + Q(log) + " -e 1 -f");
    auto box = e2e::WaitMessageBox(removal.Id());
    ASSERT_TRUE(box);
    EXPECT_EQ(box->caption, "Application Removal");
    EXPECT_EQ(box->text.rfind("The incomplete installation was undone, except for these:\nC:\\xxxxxxxxxx", 0), 0u) << box->text.substr(0, 300);
    EXPECT_LT(box->text.size(), 1000u);
    EXPECT_NE(box->text.find("C:\\" + std::string(100, 'x') + "...: "), std::string::npos);
    Shot("rwuninst-long-field");
    box->Press("OK");
    EXPECT_EQ(removal.WaitExit(), 1u);
    EXPECT_TRUE(fs::exists(log));
}

TEST_F(RemovalUtility, AWrongCommandLineIsRefusedAndChangesNothing) {
    for (const char* arguments : {"", "-n", "-n C:\\L.LOG -e 3", "-n C:\\L.LOG -w soon"}) {
        SCOPED_TRACE(arguments);
        auto removal = StartRemoval(arguments);
        Box box = NextBox(removal.Id());
        EXPECT_EQ(box.caption, "Application Removal");
        EXPECT_EQ(box.text.substr(0, 54), "The removal utility cannot run with this command line:");
        EXPECT_EQ(box.icon, "exclamation");
        last.Press("OK");
        EXPECT_EQ(removal.WaitExit(), 2u);
    }
    auto missing = StartRemoval("-n " + Q(kit / "NONE.LOG"));
    EXPECT_EQ(NextBox(missing.Id()).text, "The installation log\n\n" + (kit / "NONE.LOG").string() +
                                              "\n\ncannot be read: File not found.\n\nNothing was removed.");
    last.Press("OK");
    EXPECT_EQ(missing.WaitExit(), 2u);
}

}  // namespace
