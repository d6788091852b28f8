// The demonstration's installer side, not a test:
//
//   rigwell_demo_install drive SHOTS_FOLDER   clicks through a Rigwell run of the sample package
//                                            that the first stage has started, saving screenshots
//   rigwell_demo_install report              prints what the installation put where
//   rigwell_demo_install start [wait]        starts the installed Postvane from its shortcut
//                                            (and, with "wait", waits until it has ended)
//   rigwell_demo_install remove SHOTS_FOLDER answers the removal utility that Wine's list of
//                                            installed programs has started, saving screenshots
//   rigwell_demo_install left                prints what of the installation is left
//   rigwell_demo_install quiet SETUP LOG     runs SETUP /quiet /log=LOG, watching for any window,
//                                            and ends with its exit code
//   rigwell_demo_install quiet-remove        runs the uninstall entry's QuietUninstallString
//                                            likewise
#include "driver.h"

#include <shellapi.h>
#include <shlobj.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The first argument picks one of five steps around an installation: answering the windows of an
// installer or removal utility that is already running, starting the installed program, or
// printing what is on disk and in the registry. Each step is a separate run that keeps nothing in
// memory for the next; what they share are the registry keys, the program group and the files. The
// exit code is 0 when a step succeeds and 1 when it fails or, for the last one, when something is
// left.
constexpr char kTitle[] = "Postvane Setup";
constexpr char kCompleted[] = "Postvane Setup was completed successfully.";
constexpr char kBegin[] = "Begin the installation by clicking the button below.";
constexpr char kGroup[] = "Tamsel Software";
constexpr char kCurrentVersion[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion";

int Fail(const std::string& what) {
    std::fprintf(stderr, "demo: %s\n", what.c_str());
    return 1;
}

fs::path Group() { return e2e::ProgramsFolder() / kGroup; }

std::string Value(const std::string& key, const char* name) {
    return e2e::RegistryText(HKEY_LOCAL_MACHINE, key, name ? name : "").value_or("");
}

// Drive and Remove ignore the result, so a failed screenshot does not stop them.
bool Save(const fs::path& folder, const std::string& name) {
    fs::path file = folder / (name + ".png");
    if (!e2e::Screenshot(file)) return false;
    std::printf("  screenshot: %s\n", file.string().c_str());
    return true;
}

// The installer's dialogs share caption and class, so the one wanted is known by a control's text.
// Each miss puts found back to null; otherwise a wait that ran out could return a dialog without
// that text.
HWND Dialog(DWORD process, const std::string& holding) {
    HWND found = nullptr;
    e2e::WaitFor(
        [&] {
            HWND top = e2e::FindTopWindow(kTitle, process, "#32770");
            found = top && e2e::ControlByText(top, holding) ? top : nullptr;
            return found != nullptr;
        },
        60s);
    return found;
}

int Drive(const fs::path& shots) {
    fs::create_directories(shots);
    HWND welcome = e2e::WaitWindow(kTitle, 0, 60s, "#32770");
    if (!welcome) return Fail("Rigwell's welcome did not come");
    DWORD rigwell = 0;
    GetWindowThreadProcessId(welcome, &rigwell);
    std::printf("Rigwell greets: the backdrop with its title, and the welcome\n");
    e2e::WaitPainted(welcome);
    Save(shots, "rigwell-welcome");
    e2e::Click(e2e::ControlByText(welcome, "OK", "Button"));

    HWND begin = Dialog(rigwell, kBegin);
    if (!begin) return Fail("the begin dialog did not come");
    std::printf("The begin dialog offers the destination; its picture button starts the installation\n");
    e2e::WaitPainted(begin);
    Save(shots, "rigwell-begin");
    e2e::Activate(begin);
    e2e::Key(VK_SPACE);

    // The copying, the registrations and the icons, up to the last message.
    for (;;) {
        auto box = e2e::WaitMessageBox(rigwell, 120s);
        if (!box) return Fail("Rigwell did not finish");
        if (box->text == kCompleted) {
            std::printf("Rigwell says: %s\n", box->text.c_str());
            e2e::WaitPainted(box->hwnd);
            Save(shots, "rigwell-completed");
            box->Press("OK");
            return 0;
        }
        std::printf("Rigwell asks: %s (answered %s)\n", box->text.c_str(), box->buttons.front().c_str());
        box->Press(box->buttons.front());
    }
}

int Report() {
    const std::string program = Value(std::string(kCurrentVersion) + "\\App Paths\\Postvane.exe", nullptr);
    if (program.empty()) return Fail("no App Paths entry for Postvane.exe: the installation did not complete");
    const fs::path dir = fs::path(program).parent_path();
    std::printf("Files in %s:\n", dir.string().c_str());
    for (const auto& entry : fs::directory_iterator(dir))
        std::printf("  %-14s %10ju bytes\n", entry.path().filename().string().c_str(),
                    static_cast<uintmax_t>(entry.file_size()));

    std::printf("Program group \"%s\" (%s):\n", kGroup, Group().string().c_str());
    for (const auto& entry : fs::directory_iterator(Group())) {
        auto link = e2e::ReadShortcut(entry.path());
        std::printf("  %-18s -> %s %s\n", entry.path().filename().string().c_str(),
                    link ? link->target.c_str() : "(unreadable)", link ? link->arguments.c_str() : "");
    }

    std::printf("HKEY_LOCAL_MACHINE\\%s\\App Paths\\Postvane.exe = %s\n", kCurrentVersion, program.c_str());
    const std::string uninstall = std::string(kCurrentVersion) + "\\Uninstall";
    for (int n = 1; n < 100; ++n) {
        const std::string entry = uninstall + "\\RWUNINST #" + std::to_string(n);
        const std::string name = Value(entry, "DisplayName");
        if (name.empty()) break;
        std::printf("HKEY_LOCAL_MACHINE\\%s:\n", entry.c_str());
        for (const char* text : {"DisplayName", "UninstallString", "QuietUninstallString", "Publisher", "DisplayVersion",
                                 "DisplayIcon", "InstallLocation"})
            std::printf("  %s = %s\n", text, Value(entry, text).c_str());
        for (const char* number : {"EstimatedSize", "NoModify", "NoRepair"})
            std::printf("  %s = %lu\n", number,
                        static_cast<unsigned long>(e2e::RegistryNumber(HKEY_LOCAL_MACHINE, entry, number).value_or(0)));
    }

    // The log's actions and what became of them.
    const fs::path log = dir / "RWUNINST.LOG";
    const std::string text = e2e::ReadFile(log);
    int actions = 0, committed = 0, aborted = 0;
    for (size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
        const std::string tag = text.substr(start, text.find('\t', start) - start);
        actions += tag == "ACTION";
        committed += tag == "COMMIT";
        aborted += tag == "ABORT";
    }
    std::printf("Installation log %s: %d actions, %d committed, %d aborted\n", log.string().c_str(), actions,
                committed, aborted);
    return 0;
}

int Start(bool wait) {
    const fs::path link = Group() / "Postvane.lnk";
    if (!fs::exists(link)) return Fail("no shortcut " + link.string());
    std::printf("Starting Postvane from its shortcut %s\n", link.string().c_str());
    // lpFile points into this string, so it has to outlive the call.
    const std::string file = link.string();
    SHELLEXECUTEINFOA start{};
    start.cbSize = sizeof start;
    start.fMask = SEE_MASK_NOCLOSEPROCESS;
    start.lpFile = file.c_str();
    start.nShow = SW_SHOWNORMAL;
    if (!ShellExecuteExA(&start)) return Fail("the shortcut could not be started");
    // The handle comes from SEE_MASK_NOCLOSEPROCESS and has to be closed here. It can be null even
    // on success, and then there is nothing to wait for.
    if (start.hProcess) {
        if (wait) WaitForSingleObject(start.hProcess, INFINITE);
        CloseHandle(start.hProcess);
    }
    return 0;
}

// Yes to removing the product and to each shared file no program uses any more, OK to the
// final message.
int Remove(const fs::path& shots) {
    fs::create_directories(shots);
    auto box = e2e::WaitMessageBox(0, 60s);
    if (!box) return Fail("the removal utility did not ask");
    std::printf("%s asks: %s (answered Yes)\n", box->caption.c_str(), box->text.c_str());
    Save(shots, "rwuninst-question");
    box->Press("Yes");
    // More than one button makes a box a question, a single one the final message. The loop ends
    // either with that message in box or with box empty after 60 seconds of silence, and the check
    // after it tells the two apart.
    while ((box = e2e::WaitMessageBox(0, 60s)) && box->buttons.size() > 1) {
        std::printf("%s asks: %s (answered Yes)\n", box->caption.c_str(), box->text.c_str());
        box->Press("Yes");
    }
    if (!box) return Fail("the removal utility did not finish");
    std::printf("%s says: %s\n", box->caption.c_str(), box->text.c_str());
    Save(shots, "rwuninst-final");
    box->Press("OK");
    return 0;
}

int Left() {
    // Spelled out rather than read from App Paths as in Report, because a complete removal deletes
    // that key.
    const fs::path dir = "C:\\Program Files\\Postvane";
    const std::string appPath = std::string(kCurrentVersion) + "\\App Paths\\Postvane.exe";
    const std::string entry = std::string(kCurrentVersion) + "\\Uninstall\\RWUNINST #1";
    int left = 0;
    auto say = [&](const std::string& what, bool there) {
        std::printf("  %s: %s\n", what.c_str(), there ? "still there" : "gone");
        left += there;
    };
    say(dir.string(), fs::exists(dir));
    say("program group " + Group().string(), fs::exists(Group()));
    say("HKEY_LOCAL_MACHINE\\" + appPath, !Value(appPath, nullptr).empty());
    say("HKEY_LOCAL_MACHINE\\" + entry, !Value(entry, "UninstallString").empty());
    return left == 0 ? 0 : 1;
}

// Runs a command line to its end, watching for any window of it or of what it starts; its
// exit code.
int Unattended(const std::string& commandLine) {
    std::printf("%s\n", commandLine.c_str());
    auto process = e2e::Process::Start(commandLine, ".");
    const std::vector<std::string> seen = process.WindowsUntilEnd(std::chrono::milliseconds(120000));
    auto code = process.WaitExit(std::chrono::milliseconds(0));
    if (!code) return Fail("it did not end");
    std::printf("Windows seen while it ran: %s\n", seen.empty() ? "none" : "");
    for (const std::string& window : seen) std::printf("  %s\n", window.c_str());
    return static_cast<int>(*code);
}

int QuietRemove() {
    const std::string entry = std::string(kCurrentVersion) + "\\Uninstall\\RWUNINST #1";
    const std::string quiet = Value(entry, "QuietUninstallString");
    if (quiet.empty()) return Fail("no QuietUninstallString in " + entry);
    return Unattended(quiet);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "drive" && argc > 2) return Drive(argv[2]);
    if (mode == "report") return Report();
    if (mode == "start") return Start(argc > 2 && std::string(argv[2]) == "wait");
    if (mode == "remove" && argc > 2) return Remove(argv[2]);
    if (mode == "left") return Left();
    if (mode == "quiet" && argc > 3)
        return Unattended("\"" + std::string(argv[2]) + "\" /quiet /log=\"" + std::string(argv[3]) + "\"");
    if (mode == "quiet-remove") return QuietRemove();
    return Fail("usage: rigwell_demo_install drive SHOTS_FOLDER | report | start [wait] | remove SHOTS_FOLDER | left | "
                "quiet SETUP LOG | quiet-remove");
}
