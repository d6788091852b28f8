// Times a send against the stand-in runner told to wait 5 s. Prints, for each of three sends
// with a body of 5,000 lines, the time from pressing OK on the recipient prompt to the
// runner's start, and the processor time Postvane used while the runner waited.
//
// Postvane's processor time is read from the host's /proc through drive Z: (Wine reports no
// times for another process), from the Postvane process of this Wine prefix.
#include "base/commands.h"
#include "base/prompt_win32.h"
#include "driver.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// An odd number, so that the middle one of the sorted figures is the median.
constexpr int kSends = 3;
constexpr int kBodyLines = 5000;
constexpr int kRunnerWaitMs = 5000;
constexpr double kTicksPerSecond = 100.0;  // the host kernel's clock ticks in /proc

uint64_t Now100ns() {
    FILETIME now;
    GetSystemTimePreciseAsFileTime(&now);
    // A FILETIME comes in two halves of 32 bits and counts units of 100 ns. The high half is
    // widened before the shift, which would otherwise lose it.
    return (static_cast<uint64_t>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
}

std::string Environment(const char* name) {
    char value[2048] = {};
    DWORD n = GetEnvironmentVariableA(name, value, sizeof value);
    // On success the result is the length without the final null; for a value that does not fit it
    // is the size needed. The second test therefore turns a value that is too long into an empty
    // string, as for a variable that is not set.
    return n && n < sizeof value ? std::string(value, n) : std::string();
}

// The host process of Postvane.exe in this Wine prefix, found in /proc.
std::optional<std::string> HostProcess() {
    const std::string prefix = "WINEPREFIX=" + Environment("WINEPREFIX");
    std::error_code error;
    // With the error code passed, a /proc that cannot be opened gives an empty loop and the
    // function returns nothing, instead of throwing.
    for (const auto& entry : fs::directory_iterator("Z:\\proc", error)) {
        std::string name = entry.path().filename().string();
        // In /proc the folders of processes are named by their numbers; the other entries are
        // skipped.
        if (name.empty() || !std::all_of(name.begin(), name.end(), ::isdigit)) continue;
        std::string cmdline = e2e::ReadFile(entry.path() / "cmdline");
        if (cmdline.find("Postvane.exe") == std::string::npos) continue;
        std::string environment = e2e::ReadFile(entry.path() / "environ");
        // Entries in `environ` end with a null character. Searching for it too keeps the prefix
        // /home/a from matching a process of /home/ab.
        if (environment.find(prefix + '\0') == std::string::npos) continue;
        return entry.path().string();
    }
    return std::nullopt;
}

// User and system time of a host process, in seconds.
double ProcessorSeconds(const std::string& process) {
    std::string stat = e2e::ReadFile(fs::path(process) / "stat");
    // The second field is the command's name in parentheses, which may itself contain spaces and
    // parentheses. Counting starts after the last one, where the fields are plain again.
    size_t close = stat.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream fields(stat.substr(close + 2));
    std::string field;
    double utime = 0, stime = 0;
    // The first field read here is number 3 of the line; 14 is the user time and 15 the system
    // time, both in ticks. With 3 and 2 ticks the result is 0.05 s.
    for (int i = 3; fields >> field; ++i) {
        if (i == 14) utime = std::stod(field);
        if (i == 15) {
            stime = std::stod(field);
            break;
        }
    }
    return (utime + stime) / kTicksPerSecond;
}

int Fail(const std::string& what) {
    std::fprintf(stderr, "bench: %s\n", what.c_str());
    return 1;
}

}  // namespace

int main() {
    const fs::path work = fs::path(BENCH_BUILD_DIR) / "bench-work" / "send";
    const fs::path board = work / "board";
    fs::remove_all(work);
    fs::create_directories(board);
    fs::copy_file(fs::path(BENCH_BUILD_DIR) / "board" / "WcRun.exe", board / "WcRun.exe");
    // The runner's wait is set through this file: "wait=5000".
    e2e::WriteFile(board / "WcRun.control", "wait=" + std::to_string(kRunnerWaitMs) + "\n");

    const char* key = "Software\\Postvane\\Settings";
    // Removes all settings stored under this key for the current user, so that the sends depend on
    // nothing but the three values below.
    RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\Postvane");
    auto store = [&](const char* name, const std::string& value) {
        // The size of a REG_SZ value includes its final null, hence the one added.
        RegSetKeyValueA(HKEY_CURRENT_USER, key, name, REG_SZ, value.c_str(), static_cast<DWORD>(value.size() + 1));
    };
    store("Default Login Name", "Sysop");
    store("Default Login Password", "SECRET");
    store("WcPath", board.string());

    std::string program = std::string(BENCH_BUILD_DIR) + "\\mailer\\Postvane.exe";
    e2e::Process app = e2e::Process::Start("\"" + program + "\"", work);
    HWND main = e2e::WaitWindow("Postvane", app.Id(), 20s, "PostvaneMainScr");
    if (!main) return Fail("Postvane did not open its window");
    // `app.Id()` is the process number inside Wine, which /proc does not know, so the host's
    // process is looked up separately.
    auto host = HostProcess();
    if (!host) return Fail("Postvane's host process is not in /proc");

    std::string body;
    for (int i = 1; i <= kBodyLines; ++i)
        body += "Line " + std::to_string(i) + " of the benchmark message, short enough for one line.\r\n";
    e2e::SetText(e2e::ControlById(main, postvane::ctl::kTextBox + 1), "Benchmark");
    e2e::SetText(e2e::ControlById(main, postvane::ctl::kTextBox + 3), body);

    std::printf("Send to a single user, body of %d lines, runner waiting %d ms\n", kBodyLines, kRunnerWaitMs);
    std::vector<double> startMs, cpuPercent;
    for (int n = 1; n <= kSends; ++n) {
        e2e::Command(main, postvane::cmd::mnu_SingleUser);
        HWND prompt = e2e::WaitWindow("Send Message to a Single User", app.Id(), 10s, postvane::prompt::kClassName);
        if (!prompt) return Fail("no prompt");
        e2e::Type(e2e::ControlById(prompt, postvane::prompt::kField), "John Doe");
        // Taken right before the click, from the system-wide clock, because the runner's time
        // comes from another process. The wall time below stays within this process and uses the
        // steady clock.
        uint64_t pressed = Now100ns();
        e2e::Click(e2e::ControlById(prompt, IDOK));

        // Each send has its own numbered folder, so a file from the send before cannot be taken
        // for this one.
        fs::path started = board / "received" / std::to_string(n) / "started.txt";
        // The file can exist before its text is written. Waiting for a size above zero keeps
        // `stoull` from getting an empty string.
        if (!e2e::WaitFor([&] { return fs::exists(started) && fs::file_size(started) > 0; }, 30s))
            return Fail("the runner did not start");
        // Measured from the runner's start to the message box that reports the end, so the work of
        // preparing the message is left out.
        double cpu0 = ProcessorSeconds(*host);
        auto wall0 = Clock::now();
        uint64_t runnerStart = std::stoull(e2e::ReadFile(started));
        auto report = e2e::WaitMessageBox(app.Id(), 60s);
        double cpu1 = ProcessorSeconds(*host);
        auto wall1 = Clock::now();
        if (!report || report->text != "Finished Sending Message") return Fail("the send did not finish");
        report->Press("OK");
        e2e::WaitFor([&] { return e2e::Visible(main); });

        // Both times count 100 ns units, 10,000 to the millisecond: a difference of 350,000 is
        // 35.0 ms.
        double toStart = (runnerStart - pressed) / 10000.0;
        double wall = std::chrono::duration<double>(wall1 - wall0).count();
        // One tick is 0.01 s, so over a wait of 5 s the figure moves in steps of 0.2 %; 0.04 s
        // gives 0.8 %.
        double percent = 100.0 * (cpu1 - cpu0) / wall;
        startMs.push_back(toStart);
        cpuPercent.push_back(percent);
        std::printf("  send %d: OK to runner start %.1f ms; Postvane processor time during the wait %.2f s of %.2f s "
                    "wall time = %.2f %%\n",
                    n, toStart, cpu1 - cpu0, wall, percent);
    }
    // The two lists are sorted separately, so the two medians may come from different sends.
    std::sort(startMs.begin(), startMs.end());
    std::sort(cpuPercent.begin(), cpuPercent.end());
    std::printf("Median: OK to runner start %.1f ms (target under 100 ms); processor time %.2f %% of the wall time "
                "(target under 1 %%)\n",
                startMs[kSends / 2], cpuPercent[kSends / 2]);

    e2e::Command(main, postvane::cmd::mnu_Exit);
    app.WaitExit(10s);
    RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\Postvane");
    return 0;
}
