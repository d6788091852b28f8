// What Rigwell's scenarios share: an installation disk with the program, the library and the
// stand-ins, the first stage that starts the run, the message boxes read as they are shown and
// expected by the installer's own style names, the installer's dialogs as objects, screenshots
// once a window is painted (and of a scenario that failed), the removal utility the run starts,
// and the traces a completed installation leaves in the prefix (the uninstall entries, the App
// Paths keys, the Start menu's groups), which a scenario clears before and after itself.
#pragma once

#include "base/dialogue.h"
#include "driver.h"
#include "ui/begin_win32.h"
#include "ui/path_win32.h"
#include "ui/welcome_win32.h"

#include <shlobj.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

// GCC 12 warns falsely about joined strings at -O3 (its bug 105329).
#pragma GCC diagnostic ignored "-Wrestrict"

namespace rigwell_kit {

namespace fs = std::filesystem;

inline const char kRemovalTitle[] = "Application Removal";
inline const char kUndone[] = "The incomplete installation was undone: every change recorded in its log was taken back.";
inline const char kAnnounce[] =
    "Setup will now start the application removal utility to remove temporary installation files.";
inline const char kCurrentVersion[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion";
// The group of every application's icons.
inline const char kGroup[] = "Tamsel Software";

inline fs::path BuiltKit() { return fs::path(E2E_BUILD_DIR) / "installer"; }

// The message-box styles by the installer's names.
using rigwell::kDefaultButton2;
using rigwell::kIconExclamation;
using rigwell::kIconInformation;
using rigwell::kIconQuestion;
using rigwell::kIconStop;
using rigwell::kStyleAbortRetryIgnore;
using rigwell::kStyleOk;
using rigwell::kStyleOkCancel;
using rigwell::kStyleRetryCancel;
using rigwell::kStyleYesNo;
// "Are you sure you want to Exit?" and the other questions whose No is the default.
inline constexpr int kConfirm = kIconQuestion + kStyleYesNo + kDefaultButton2;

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

inline Box BoxOf(const e2e::MessageBoxInfo& box) { return {box.caption, box.text, e2e::IconName(box.icon), box.buttons}; }

// The box that a style gives: its icon and its buttons.
inline Box Expected(const std::string& title, const std::string& text, int style) {
    std::vector<std::string> buttons;
    switch (style & 7) {
    case 1: buttons = {"OK", "Cancel"}; break;
    case 2: buttons = {"&Abort", "&Retry", "&Ignore"}; break;
    case 4: buttons = {"&Yes", "&No"}; break;
    case 5: buttons = {"&Retry", "Cancel"}; break;
    default: buttons = {"OK"}; break;
    }
    const char* icon = "none";
    switch (style & 0xF0) {
    case 16: icon = "stop"; break;
    case 32: icon = "question"; break;
    case 48: icon = "exclamation"; break;
    case 64: icon = "information"; break;
    }
    return {title, text, icon, buttons};
}

// The final message of a completed run of the product `title`, naming the files that were
// not installed.
inline std::string Completed(const std::string& title, const std::vector<std::string>& notInstalled = {}) {
    std::string text = title + " Setup was completed successfully.";
    if (!notInstalled.empty()) text += "\n\nThese files were not installed:";
    for (const std::string& file : notInstalled) text += "\n" + file;
    return text;
}

inline std::string Long(const std::string& path) {
    DWORD size = GetLongPathNameA(path.c_str(), nullptr, 0);
    std::string buffer(size, '\0');
    buffer.resize(GetLongPathNameA(path.c_str(), buffer.data(), size));
    return buffer;
}

inline DWORD ProcessOf(HWND window) {
    DWORD id = 0;
    GetWindowThreadProcessId(window, &id);
    return id;
}

inline void Shot(const std::string& name) {
    fs::create_directories(fs::path(E2E_BUILD_DIR) / "e2e-shots");
    EXPECT_TRUE(e2e::Screenshot(fs::path(E2E_BUILD_DIR) / "e2e-shots" / (name + ".png")));
}
// The screen once the window shows all it will: its thread has settled and its drawing stopped.
inline void ShotOf(HWND window, const std::string& name) {
    EXPECT_TRUE(e2e::WaitPainted(window)) << name;
    Shot(name);
}
inline std::string TestName() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    for (char& ch : name)
        if (ch == '/') ch = '_';
    return name;
}
// What the screen showed when a scenario failed, for its TearDown: once, before anything is
// cleared away (a TearDown that clears first calls it first).
inline void ShotOnFailure() {
    static std::string taken;
    if (!::testing::Test::HasFailure() || taken == TestName()) return;
    taken = TestName();
    Shot(taken + "-failure");
}

// A visible dialog of the process with this caption that holds a control with this text.
inline HWND WaitDialog(const std::string& caption, const std::string& holding, DWORD process = 0) {
    HWND found = nullptr;
    e2e::WaitFor([&] {
        HWND top = e2e::FindTopWindow(caption, process, "#32770");
        found = top && e2e::ControlByText(top, holding) ? top : nullptr;
        return found != nullptr;
    });
    return found;
}

// The same for a dialog that may be busy in a long call, which answers no message meanwhile:
// found by the texts the system keeps, among every dialog of that caption.
inline HWND WaitBusyDialog(const std::string& caption, const std::string& holding, DWORD process = 0) {
    HWND found = nullptr;
    e2e::WaitFor([&] {
        for (HWND top : e2e::FindTopWindows(caption, process, "#32770"))
            if (e2e::ChildByKeptText(top, holding)) return (found = top) != nullptr;
        return false;
    });
    return found;
}

using e2e::ProgramsFolder;

// Where the first stage puts the removal utility, so that it outlives the installation disk.
inline std::string InstalledRemoval() {
    char windows[MAX_PATH] = {};
    GetWindowsDirectoryA(windows, MAX_PATH);
    return std::string(windows) + "\\RWUNINST.EXE";
}

inline std::string TempFolder() {
    char temp[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temp);
    return temp;
}

// Where the first stage keeps its runs, and the log of the first of them.
inline fs::path RunsFolder() { return fs::path(Long(TempFolder())) / "RWSETUP"; }
inline std::string FirstRunLog() { return (RunsFolder() / "RUN1.LOG").string(); }

// Forgets what earlier scenarios left of their runs, so that no start takes it for an
// interrupted one.
inline void ForgetRuns() {
    std::error_code ignored;
    fs::remove_all(RunsFolder(), ignored);
}

// The records of an installation log, each split at its tabs (fields still escaped).
inline std::vector<std::vector<std::string>> LogRecords(const fs::path& log) {
    std::vector<std::vector<std::string>> records;
    std::string text = e2e::ReadFile(log);
    for (size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
        std::vector<std::string> fields;
        std::string line = text.substr(start, end - start);
        for (size_t from = 0, tab;; from = tab + 1) {
            tab = line.find('\t', from);
            fields.push_back(line.substr(from, tab == std::string::npos ? tab : tab - from));
            if (tab == std::string::npos) break;
        }
        records.push_back(fields);
    }
    return records;
}

// A path or text as a record of the diagnostic log quotes it: each backslash doubled.
inline std::string Logged(const std::string& text) {
    std::string logged;
    for (char ch : text) logged += ch == '\\' ? std::string("\\\\") : std::string(1, ch);
    return logged;
}
inline std::string Logged(const fs::path& path) { return Logged(path.string()); }

// The diagnostic log's lines, each as the program's name and its record ("RWUNINST undo ..."),
// checked to begin with the time ("2027-01-02 14:40:01.123 ").
inline std::vector<std::string> DiagnosticLines(const fs::path& file) {
    std::vector<std::string> lines;
    std::string text = e2e::ReadFile(file);
    for (size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
        std::string line = text.substr(start, end - start);
        EXPECT_GT(line.size(), 24u) << line;
        if (line.size() <= 24) continue;
        EXPECT_EQ(line.substr(4, 1) + line.substr(7, 1) + line.substr(10, 1) + line.substr(13, 1) + line.substr(19, 1) +
                      line.substr(23, 1),
                  "-- :. ")
            << line;
        lines.push_back(line.substr(24));
    }
    return lines;
}
inline bool Holds(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The answers that a log's error and warning lines record, in order ("No", "Yes", ...).
inline std::vector<std::string> LoggedAnswers(const fs::path& log) {
    static const std::string mark = "(User Responded with '";
    std::vector<std::string> answers;
    for (const auto& r : LogRecords(log)) {
        if (r.size() < 3 || (r[0] != "ERROR" && r[0] != "WARNING")) continue;
        size_t at = r[2].rfind(mark);
        if (at == std::string::npos) continue;
        at += mark.size();
        answers.push_back(r[2].substr(at, r[2].find('\'', at) - at));
    }
    return answers;
}

// The subkeys of a key of HKEY_LOCAL_MACHINE, and a text value of one of them ("" when absent).
inline std::vector<std::string> Subkeys(const std::string& path) { return e2e::RegistrySubkeys(HKEY_LOCAL_MACHINE, path); }
inline std::string TextValue(const std::string& path, const std::string& name) {
    return e2e::RegistryText(HKEY_LOCAL_MACHINE, path, name).value_or("");
}

// A file's count of users under SharedDLLs, or nothing when it has none.
inline std::optional<DWORD> SharedCount(const std::string& file) {
    return e2e::RegistryNumber(HKEY_LOCAL_MACHINE, std::string(kCurrentVersion) + "\\SharedDLLs", file);
}

// Takes back the counts of these files under SharedDLLs, and the key when no count is left: a
// fresh prefix has no counts and no key for them, which the prefix snapshots of later scenarios
// take as where they start.
inline void ForgetSharedCounts(const std::vector<std::string>& files) {
    const std::string path = std::string(kCurrentVersion) + "\\SharedDLLs";
    HKEY shared = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_SET_VALUE | KEY_QUERY_VALUE, &shared) != ERROR_SUCCESS)
        return;
    for (const std::string& file : files) RegDeleteValueA(shared, file.c_str());
    DWORD values = 1;
    RegQueryInfoKeyA(shared, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr, nullptr, nullptr,
                     nullptr);
    RegCloseKey(shared);
    if (values == 0) RegDeleteKeyA(HKEY_LOCAL_MACHINE, path.c_str());
}

// The installer's dialogs, each found by its caption and a text it shows, with its elements.
// frmWelcome: OK and Exit.
struct WelcomeDialog {
    HWND window = nullptr;
    explicit operator bool() const { return window != nullptr; }
    void Ok() const { e2e::Click(e2e::ControlById(window, rigwell::kCmdOK)); }
    void Exit() const { e2e::Click(e2e::ControlById(window, rigwell::kCmdExit)); }
};
// frmBegin: the picture button that starts the installation, the directory frame with the
// destination and Change Directory, and Exit.
struct BeginDialog {
    HWND window = nullptr;
    explicit operator bool() const { return window != nullptr; }
    HWND Picture() const { return e2e::ControlById(window, rigwell::kPicInstall); }
    HWND Frame() const { return e2e::ControlById(window, rigwell::kFraDir); }
    HWND Destination() const { return e2e::ControlById(window, rigwell::kLblDestDir); }
    HWND ChangeDirectory() const { return e2e::ControlById(window, rigwell::kCmdChDir); }
    HWND Exit() const { return e2e::ControlById(window, rigwell::kBeginExit); }
};
// frmPath: the path box, the folder list, the drive list, OK and Cancel.
struct PathDialog {
    HWND window = nullptr;
    explicit operator bool() const { return window != nullptr; }
    HWND PathBox() const { return e2e::ControlById(window, rigwell::kTxtPath); }
    HWND Folders() const { return e2e::ControlById(window, rigwell::kDirDirs); }
    HWND Drives() const { return e2e::ControlById(window, rigwell::kDrvDrives); }
    std::string Path() const { return e2e::Text(PathBox()); }
    void Ok() const { e2e::Click(e2e::ControlById(window, rigwell::kPathOK)); }
    void Cancel() const { e2e::Click(e2e::ControlById(window, rigwell::kPathCancel)); }
};

// Clears what completed installations leave behind: every uninstall entry of the removal
// utility, the App Paths keys and the Start menu folders of these packages, and the Explorer
// windows that Program Manager opened for its groups.
inline void ForgetInstallations() {
    const std::string uninstall = std::string(kCurrentVersion) + "\\Uninstall";
    for (const std::string& entry : Subkeys(uninstall))
        if (entry.rfind("RWUNINST #", 0) == 0) RegDeleteTreeA(HKEY_LOCAL_MACHINE, (uninstall + "\\" + entry).c_str());
    for (const char* program : {"Postvane.exe", "SAMPLE.EXE"})
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, (std::string(kCurrentVersion) + "\\App Paths\\" + program).c_str());
    for (const char* group : {kGroup, "Remote Automation Management"}) {
        for (HWND window; (window = FindWindowA(nullptr, group)) != nullptr;) {
            SendMessageTimeoutA(window, WM_CLOSE, 0, 0, SMTO_ABORTIFHUNG, 2000, nullptr);
            if (!e2e::WaitFor([&] { return !IsWindow(window); }, e2e::Millis{2000})) break;
        }
        std::error_code ignored;
        fs::remove_all(ProgramsFolder() / group, ignored);
    }
}

// A fresh installation disk: the program, the library and the stand-ins in a folder whose
// name has a blank, and a package folder beside them.
class Rigwell : public ::testing::Test {
protected:
    void SetUp() override {
        // A scenario of a table is named "Scenario/Row": one folder.
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '_');
        kit = fs::path("C:\\Rigwell Kit") / name;
        fs::remove_all(kit);
        fs::create_directories(kit / "disk1");
        for (const char* file : {"Rigwell.exe", "RWKIT32.dll", "RWUNINST.exe", "SETUP.exe", "CLIREG32.exe"})
            fs::copy_file(BuiltKit() / file, kit / file);
        log = (kit / "RWSETUP.LOG").string();
        e2e::WriteFile(log, "");
        // The removal utility records how it was started.
        SetEnvironmentVariableA("RWUNINST_RECORD", (kit / "RWUNINST.REC").string().c_str());
    }
    void TearDown() override {
        ShotOnFailure();
        SetEnvironmentVariableA("RWUNINST_RECORD", nullptr);
        std::error_code ignored;
        fs::remove_all(kit, ignored);
    }

    void Package(const std::string& setupList) const { e2e::WriteFile(kit / "disk1" / "SETUP.LST", setupList); }
    static std::string Quoted(const fs::path& path) { return "\"" + path.string() + "\""; }

    // Reads each box until `process` ends, answering with the next of `answers` (the first
    // button when they run out). `rigwell` gets the id of the process that showed the boxes.
    // The removal utility's boxes are left to Removal.
    std::vector<Box> Dialogue(const e2e::Process& process, std::deque<std::string> answers = {}) {
        std::vector<Box> shown;
        while (process.Running() && shown.size() < 12) {
            auto box = e2e::WaitMessageBox(0, e2e::Millis{500});
            if (!box || box->caption == kRemovalTitle) continue;
            rigwell = ProcessOf(box->hwnd);
            shown.push_back(BoxOf(*box));
            std::string answer = answers.empty() ? box->buttons.front() : answers.front();
            if (!answers.empty()) answers.pop_front();
            box->Press(answer);
        }
        return shown;
    }

    // How the removal utility was started, and its final message once it has undone the run
    // (answered). Each start records its command line and then the window it was told to take,
    // which is a normal one.
    std::vector<std::string> Removal() const {
        std::vector<std::string> seen;
        std::string text;
        e2e::WaitFor([&] { return (text = e2e::ReadFile(kit / "RWUNINST.REC")).find("show ") != std::string::npos; },
                     e2e::Millis{5000});
        std::vector<std::string> windows;
        for (size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
            std::string line = text.substr(start, end - start);
            (line.rfind("show ", 0) == 0 ? windows : seen).push_back(line);
        }
        EXPECT_EQ(windows, std::vector<std::string>(seen.size(), "show " + std::to_string(SW_SHOWNORMAL)));
        std::optional<e2e::MessageBoxInfo> box;
        e2e::WaitFor([&] { return (box = e2e::WaitMessageBox(0, e2e::Millis{200})) && box->caption == kRemovalTitle; });
        if (box && box->caption == kRemovalTitle) {
            seen.push_back(box->text);
            box->Press("OK");
        }
        return seen;
    }

    fs::path kit;
    std::string log;
    DWORD rigwell = 0;
};

// Started by the first stage: SETUP.LST in the Windows directory, the log in the temporary folder.
class FirstStage : public Rigwell {
protected:
    void SetUp() override {
        Rigwell::SetUp();
        ForgetRuns();
    }
    void TearDown() override {
        ForgetRuns();
        Rigwell::TearDown();
    }
    e2e::Process StartFirstStage(const fs::path& package) {
        return e2e::Process::Start(Quoted(kit / "SETUP.exe") + " " + Quoted(package), kit);
    }
    e2e::Process StartFirstStage() { return StartFirstStage(kit / "disk1"); }
    // The long path of the first stage's log, which the removal deletes once it has undone the run.
    std::string StageLog() const { return FirstRunLog(); }
    std::string RemovalCommand(int mode) const {
        return InstalledRemoval() + " -n \"" + StageLog() + "\" -e " + std::to_string(mode) + " -f -w  " +
               std::to_string(rigwell);
    }
};

}  // namespace rigwell_kit
