// What Rigwell's scenarios share: an installation disk with the program, the library and the
// stand-ins, the first stage that starts the run, the message boxes read as they are shown,
// the removal utility the run starts, and the traces a completed installation leaves in the
// prefix (the uninstall entries, the App Paths keys, the Start menu's groups), which a
// scenario clears before and after itself.
#pragma once

#include "driver.h"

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

inline std::string Long(const std::string& path) {
    char buffer[MAX_PATH] = {};
    GetLongPathNameA(path.c_str(), buffer, MAX_PATH);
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

// The subkeys of a key of HKEY_LOCAL_MACHINE, and a text value of one of them ("" when absent).
inline std::vector<std::string> Subkeys(const std::string& path) {
    std::vector<std::string> names;
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return names;
    char name[256];
    for (DWORD i = 0;; ++i) {
        DWORD size = sizeof name;
        if (RegEnumKeyExA(key, i, name, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        names.push_back(name);
    }
    RegCloseKey(key);
    return names;
}
inline std::string TextValue(const std::string& path, const std::string& name) {
    char data[2048] = {};
    DWORD size = sizeof data - 1;
    if (RegGetValueA(HKEY_LOCAL_MACHINE, path.c_str(), name.empty() ? nullptr : name.c_str(), RRF_RT_REG_SZ, nullptr,
                     data, &size) != ERROR_SUCCESS)
        return "";
    return data;
}

// A file's count of users under SharedDLLs, or nothing when it has none.
inline std::optional<DWORD> SharedCount(const std::string& file) {
    DWORD count = 0, size = sizeof count;
    if (RegGetValueA(HKEY_LOCAL_MACHINE, (std::string(kCurrentVersion) + "\\SharedDLLs").c_str(), file.c_str(),
                     RRF_RT_REG_DWORD, nullptr, &count, &size) != ERROR_SUCCESS)
        return std::nullopt;
    return count;
}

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
    // (answered).
    std::vector<std::string> Removal() const {
        std::vector<std::string> seen;
        std::string text;
        e2e::WaitFor([&] { return (text = e2e::ReadFile(kit / "RWUNINST.REC")).find("\r\n") != std::string::npos; },
                     e2e::Millis{5000});
        for (size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
            seen.push_back(text.substr(start, end - start));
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
