// Postvane's start against the floor, a trivial window program of ours, side by side in one
// run: for each, the time from starting the process until its window is shown, and until the
// window answers a message (start-up is over and the program takes input). The floor runs twice:
// with its bare window, and with as many plain elements as Postvane's window has, which tells
// what a window's elements cost under this system. The programs are started in turn, so all see
// the same load on the machine; the best of the runs counts. Then the libraries each has loaded
// once it takes input, and those that Postvane loads beyond the floor.
#include "settings/settings_store_win32.h"

#include "driver.h"

#include <windows.h>
#include <tlhelp32.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kRuns = 20;
// Postvane's window: ten elements, the toolbar strip with its five picture buttons and the logo.
constexpr int kPostvaneElements = 17;
constexpr auto kLimit = std::chrono::seconds(20);

struct Program {
    const char* name;
    std::string commandLine;
    const char* className;
    std::vector<double> shownMs{}, readyMs{};
    std::set<std::string> libraries{};
};

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

std::set<std::string> LibrariesOf(DWORD process) {
    std::set<std::string> names;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, process);
    if (snapshot == INVALID_HANDLE_VALUE) return names;
    MODULEENTRY32 module{};
    module.dwSize = sizeof module;
    for (BOOL more = Module32First(snapshot, &module); more; more = Module32Next(snapshot, &module)) {
        std::string name = module.szModule;
        CharLowerBuffA(name.data(), static_cast<DWORD>(name.size()));
        if (!name.ends_with(".exe")) names.insert(name);
    }
    CloseHandle(snapshot);
    return names;
}

// The visible top-level window of this class that the process has, found without a message to
// it: a program busy with its start-up answers none, and that is the later mark.
HWND ShownWindow(DWORD process, const char* className) {
    struct Search {
        DWORD process;
        const char* className;
        HWND found;
    } search{process, className, nullptr};
    EnumWindows(
        [](HWND window, LPARAM param) -> BOOL {
            auto& s = *reinterpret_cast<Search*>(param);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            char name[64] = {};
            if (owner != s.process || !IsWindowVisible(window) || !GetClassNameA(window, name, sizeof name) ||
                lstrcmpA(name, s.className) != 0)
                return TRUE;
            s.found = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// One start: false when the window did not come or did not answer in time.
bool StartOnce(Program& program, const fs::path& work) {
    auto start = Clock::now();
    e2e::Process process = e2e::Process::Start(program.commandLine, work);
    HWND window = nullptr;
    while (!(window = ShownWindow(process.Id(), program.className))) {
        if (Clock::now() - start > kLimit) return false;
        Sleep(1);
    }
    auto shown = Clock::now();
    if (!e2e::Sync(window)) return false;
    auto ready = Clock::now();
    program.shownMs.push_back(Ms(shown - start));
    program.readyMs.push_back(Ms(ready - start));
    if (program.libraries.empty()) program.libraries = LibrariesOf(process.Id());
    process.Kill();
    return true;
}

double Best(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

// With the Windows path of another Postvane.exe in BENCH_OTHER_POSTVANE (an earlier build, say),
// that one is started in turn with the others and its figures are printed beside this build's.
int main() {
    char otherPath[MAX_PATH] = {};
    const DWORD otherLength = GetEnvironmentVariableA("BENCH_OTHER_POSTVANE", otherPath, MAX_PATH);
    const bool withOther = otherLength > 0 && otherLength < MAX_PATH;
    const fs::path work = fs::path(BENCH_BUILD_DIR) / "bench-work" / "startup";
    fs::remove_all(work);
    fs::create_directories(work / "board");

    // A logon as Setup saves it, the password sealed: the start goes straight to the window.
    RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\Postvane");
    postvane::RegistrySettings store;
    postvane::WriteSetting(store, postvane::kSettingsSection, postvane::kDefaultLoginNameKey, "Sysop");
    postvane::WriteSetting(store, postvane::kSettingsSection, postvane::kDefaultLoginPasswordKey, "SECRET");
    postvane::WriteSetting(store, postvane::kSettingsSection, postvane::kWcPathKey, (work / "board").string());

    const std::string floorProgram = "\"" + std::string(BENCH_BUILD_DIR) + "\\bench\\mailer\\postvane_bench_floor.exe\"";
    Program floor{"floor", floorProgram, "PostvaneBenchFloor"};
    Program elements{"floor+els", floorProgram + " " + std::to_string(kPostvaneElements), "PostvaneBenchFloor"};
    Program postvane{"Postvane", "\"" + std::string(BENCH_BUILD_DIR) + "\\mailer\\Postvane.exe\"", "PostvaneMainScr"};
    Program other{"other", "\"" + std::string(otherPath) + "\"", "PostvaneMainScr"};
    std::vector<Program*> programs{&floor, &elements, &postvane};
    if (withOther) programs.push_back(&other);
    for (int run = 0; run < kRuns; ++run)
        for (Program* p : programs)
            if (!StartOnce(*p, work)) {
                std::fprintf(stderr, "bench: %s did not open its window\n", p->name);
                return 1;
            }
    RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\Postvane");

    std::printf("Start to the window, %d starts each, in turn (ms: best / median)\n", kRuns);
    for (const Program* p : programs)
        std::printf("  %-9s shown %6.1f / %6.1f   takes input %6.1f / %6.1f   libraries %zu\n", p->name,
                    Best(p->shownMs), Median(p->shownMs), Best(p->readyMs), Median(p->readyMs), p->libraries.size());
    std::printf("Ratio Postvane / floor, best: shown %.2fx, takes input %.2fx (target under 1.2x)\n",
                Best(postvane.shownMs) / Best(floor.shownMs), Best(postvane.readyMs) / Best(floor.readyMs));
    if (withOther)
        std::printf("Ratio other / floor, best: shown %.2fx, takes input %.2fx\n",
                    Best(other.shownMs) / Best(floor.shownMs), Best(other.readyMs) / Best(floor.readyMs));
    std::printf("Of Postvane's %.1f ms beyond the floor, %d plain elements on the floor's window take %.1f ms\n",
                Best(postvane.readyMs) - Best(floor.readyMs), kPostvaneElements,
                Best(elements.readyMs) - Best(floor.readyMs));
    std::printf("Libraries Postvane has loaded beyond the floor's:");
    for (const auto& name : postvane.libraries)
        if (!floor.libraries.contains(name)) std::printf(" %s", name.c_str());
    std::printf("\n");
    return 0;
}
