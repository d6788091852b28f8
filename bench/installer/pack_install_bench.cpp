// Times the one-file setups that pack_bench.sh made (setup-small.exe, setup-large.exe) from
// their start to their end, Rigwell's dialogs clicked through as a user would (the welcome's
// OK, the begin dialog's picture button, the final OK), against the silent install of the NSIS
// setups of the same files (nsis-small.exe /S, nsis-large.exe /S). Between the runs what an
// installation left is cleared. Each time is the best of three.
//   pack_install_bench <folder of the setups>
#include "bench_clock_win32.h"
#include "driver.h"

#include <cstdio>
#include <filesystem>
#include <string>

// GCC 12 warns falsely about joined strings at -O3 (its bug 105329).
#pragma GCC diagnostic ignored "-Wrestrict"

namespace {

namespace fs = std::filesystem;
using bench::kRepeats;
using bench::Seconds;

const char kCurrentVersion[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion";

void Forget(const fs::path& out) {
    std::error_code ignored;
    fs::remove_all(out, ignored);
    const std::string uninstall = std::string(kCurrentVersion) + "\\Uninstall";
    for (int n = 1; n < 50; ++n)
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, (uninstall + "\\RWUNINST #" + std::to_string(n)).c_str());
    fs::remove_all(e2e::ProgramsFolder() / "Tamsel Software", ignored);
}

// Seconds from the start of the one-file setup to its end, or -1 when a dialog did not come.
double DrivenInstall(const fs::path& setup, const std::string& title) {
    const std::string caption = title + " Setup";
    double start = Seconds();
    auto process = e2e::Process::Start("\"" + setup.string() + "\"", setup.parent_path());
    HWND welcome = e2e::WaitWindow(caption, 0, e2e::Millis{60000}, "#32770");
    if (!welcome) return -1;
    DWORD rigwell = 0;
    GetWindowThreadProcessId(welcome, &rigwell);
    e2e::Click(e2e::ControlByText(welcome, "OK", "Button"));
    HWND begin = nullptr;
    e2e::WaitFor([&] {
        HWND top = e2e::FindTopWindow(caption, rigwell, "#32770");
        begin = top && e2e::ControlByText(top, "Begin the installation by clicking the button below.") ? top : nullptr;
        return begin != nullptr;
    });
    if (!begin) return -1;
    e2e::Activate(begin);
    e2e::Key(VK_SPACE);
    auto done = e2e::WaitMessageBox(rigwell, e2e::Millis{120000});
    if (!done) return -1;
    done->Press("OK");
    if (process.WaitExit(e2e::Millis{60000}) != 6u) return -1;
    return Seconds() - start;
}

double SilentInstall(const fs::path& setup) {
    double start = Seconds();
    auto process = e2e::Process::Start("\"" + setup.string() + "\" /S", setup.parent_path());
    if (!process.WaitExit(e2e::Millis{120000})) return -1;
    return Seconds() - start;
}

template <class Run>
double Best(Run run) {
    double best = -1;
    for (int i = 0; i < kRepeats; ++i) {
        double t = run();
        if (t >= 0 && (best < 0 || t < best)) best = t;
    }
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: pack_install_bench <folder of the setups>\n");
        return 2;
    }
    const fs::path folder = argv[1];
    std::printf("%-8s %18s %18s %7s\n", "payload", "one-file setup ms", "NSIS silent ms", "ratio");
    for (const char* payload : {"small", "large"}) {
        const fs::path ours = folder / ("out-" + std::string(payload));
        const fs::path theirs = folder / ("nsis-out-" + std::string(payload));
        double driven = Best([&] {
            Forget(ours);
            return DrivenInstall(folder / ("setup-" + std::string(payload) + ".exe"), "Bench " + std::string(payload));
        });
        double silent = Best([&] {
            Forget(theirs);
            return SilentInstall(folder / ("nsis-" + std::string(payload) + ".exe"));
        });
        Forget(ours);
        Forget(theirs);
        std::printf("%-8s %18.0f %18.0f %7.2f\n", payload, driven * 1000, silent * 1000,
                    silent > 0 ? driven / silent : 0.0);
    }
    std::printf("(the one-file setup: checksums, unpacking, Rigwell's whole run with its dialogs clicked\n"
                " through, and the clean-up; NSIS: its silent install)\n");
    return 0;
}
