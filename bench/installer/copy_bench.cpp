// Times the copy pass (the installation log opened, the destination made, CopyFileSection over
// section "Files") on the packages that copy_bench.sh prepared: 200 files of 4 KiB and 20 files
// of 5 MiB, with the real files, profile reader, registry, setup-toolkit library, version
// library and copy dialog. On the same files it times a plain copy with one flush to disk at
// the end, and the silent install of the same payload by the NSIS installers built beside
// them, less the start of a NSIS installer that installs nothing. Each time is the best of
// three. Prints the times, their ratios, the time per file, and where the pass spends its time.
// With BENCH_NO_DIALOG set the copy dialog is not shown, to see what drawing it costs.
//   copy_bench <folder of the packages>
#include "files/copy_engine.h"
#include "files/disk_space.h"
#include "files/profile_win32.h"
#include "files/setup_list.h"
#include "files/version_library_win32.h"
#include "base/install_log.h"
#include "base/paths.h"
#include "base/platform_win32.h"
#include "files/dir_tree.h"
#include "ui/screen_win32.h"
#include "bench_clock_win32.h"
#include "rigwell_fakes.h"
#include "system/setup_toolkit_win32.h"
#include "system/system_registry_win32.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

// GCC 12 warns falsely about joined strings at -O3 (its bug 105329).
#pragma GCC diagnostic ignored "-Wrestrict"

namespace {

using namespace rigwell;
namespace fs = std::filesystem;

using bench::kRepeats;
using bench::Seconds;

// Adds the time of each call to `total`.
struct Clock {
    double total = 0;
    template <class Call>
    auto operator()(Call&& call) {
        double start = Seconds();
        auto result = call();
        total += Seconds() - start;
        return result;
    }
};

class TimedProfile : public ProfileReader {
public:
    long GetString(const std::string& section, const std::string& key, const std::string& fallback,
                   std::string& buffer, const std::string& file) override {
        return clock([&] { return real_.GetString(section, key, fallback, buffer, file); });
    }
    Clock clock;

private:
    Win32Profile real_;
};

class TimedVersions : public VersionLibrary {
public:
    int32_t VersionInfoSize(const std::string& path, uint32_t& handle) override {
        return versions([&] { return real_.VersionInfoSize(path, handle); });
    }
    bool ReadVersionInfo(const std::string& path, uint32_t handle, std::vector<uint8_t>& data) override {
        return versions([&] { return real_.ReadVersionInfo(path, handle, data); });
    }
    bool QueryRootBlock(const std::vector<uint8_t>& data, const void*& block, uint32_t& length) override {
        return real_.QueryRootBlock(data, block, length);
    }
    uint32_t InstallFile(uint32_t flags, const std::string& sourceName, const std::string& destName,
                         const std::string& sourceDir, const std::string& destDir, std::string& tempName,
                         uint32_t& tempLength) override {
        return install([&] {
            return real_.InstallFile(flags, sourceName, destName, sourceDir, destDir, tempName, tempLength);
        });
    }
    Clock install, versions;

private:
    Win32Versions real_;
};

// The library, its logging routines timed.
class TimedToolkit : public SetupToolkitLibrary {
public:
    int32_t EnableLogging(const std::string& f) override { return log([&] { return SetupToolkitLibrary::EnableLogging(f); }); }
    int32_t DisableLogging() override { return log([&] { return SetupToolkitLibrary::DisableLogging(); }); }
    int32_t NewAction(const std::string& k, const std::string& d) override {
        return log([&] { return SetupToolkitLibrary::NewAction(k, d); });
    }
    int32_t CommitAction() override { return log([&] { return SetupToolkitLibrary::CommitAction(); }); }
    int32_t AbortAction() override { return log([&] { return SetupToolkitLibrary::AbortAction(); }); }
    int32_t AddActionNote(const std::string& n) override {
        return log([&] { return SetupToolkitLibrary::AddActionNote(n); });
    }
    int32_t LogNote(const std::string& m) override { return log([&] { return SetupToolkitLibrary::LogNote(m); }); }
    Clock log;
};

struct Pass {
    double seconds = 1e9, profile = 0, install = 0, versions = 0, log = 0;
};

Pass CopyPass(const fs::path& package, const fs::path& dest, int files) {
    testing::FakeDialogue dialogue;
    Win32Screen screen(GetModuleHandleA(nullptr));
    testing::FakeProcesses processes;
    BuiltInTexts texts;
    Win32Files fileSystem;
    Win32System system;
    TimedProfile profile;
    TimedToolkit toolkit;
    Win32Registry registry;
    TimedVersions versions;
    testing::FakeDde dde;
    testing::FakeRpc rpc;
    Pass best;
    for (int repeat = 0; repeat < kRepeats; ++repeat) {
        fs::remove_all(dest);
        fs::path log = package / "BENCH.LOG";
        fs::remove(log);
        rigwell::Run run(Services{dialogue, screen, fileSystem, processes, system, profile, toolkit, texts, registry,
                                  dde, rpc, versions});
        screen.Attach(run);
        Globals& g = run.g;
        g.LF = std::string(1, '\n');
        g.LF2 = std::string(2, '\n');
        g.AppTitle = g.MessageTitle = "Bench Setup";
        g.WindowsDir = GetWindowsDir(run);
        g.SystemDir = GetSystemDir(run);
        g.SetupListFile = (package / "SETUP.LST").string();
        g.SourceDir = package.string() + "\\";
        g.DestinationDir = dest.string() + "\\";
        run.state.ReplaceWarned = true;
        DiskSpace space;
        try {
            InitDiskSpace(run, space);
            CalcDiskSpace(run, "Files", space);
        } catch (const testing::ProcessEnded&) {
            std::printf("the disk-space pass ended the run\n");
            for (const auto& box : dialogue.shown) std::printf("  %s\n", box.text.c_str());
            std::exit(1);
        }
        if (!getenv("BENCH_NO_DIALOG")) screen.ShowCopy();
        profile.clock = {};
        toolkit.log = {};
        versions.install = versions.versions = {};

        double start = Seconds();
        try {
            SetBusyPointer(run, kPointerHourglass);
            run.state.CurrentDisk = 1;
            OpenInstallLog(run, log.string());
            CreateDirTree(run, g.DestinationDir, false);
            CopyFileSection(run, "Files", space);
            SetBusyPointer(run, kPointerDefault);
        } catch (const testing::ProcessEnded& ended) {
            std::printf("the pass ended the run with %d\n", ended.code);
            for (const auto& box : dialogue.shown) std::printf("  %s\n", box.text.c_str());
            std::exit(1);
        }
        double seconds = Seconds() - start;
        CloseInstallLog(run);
        screen.Unload(Form::frmCopy);
        if (!dialogue.shown.empty()) {
            std::printf("the pass asked: %s\n", dialogue.shown.front().text.c_str());
            std::exit(1);
        }
        if (std::distance(fs::directory_iterator(dest), fs::directory_iterator()) != files) {
            std::printf("the pass did not install every file\n");
            std::exit(1);
        }
        if (seconds < best.seconds)
            best = {seconds, profile.clock.total, versions.install.total, versions.versions.total, toolkit.log.total};
    }
    return best;
}

// Every file read and written in blocks of 64 KiB; the written files flushed to disk at the end.
double PlainCopy(const fs::path& package, const fs::path& dest) {
    double best = 1e9;
    std::vector<char> block(65536);
    for (int repeat = 0; repeat < kRepeats; ++repeat) {
        fs::remove_all(dest);
        fs::create_directories(dest);
        double start = Seconds();
        std::vector<HANDLE> written;
        for (const auto& entry : fs::directory_iterator(package)) {
            if (entry.path().extension() != ".DAT") continue;
            HANDLE in = CreateFileA(entry.path().string().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
            HANDLE out = CreateFileA((dest / entry.path().filename()).string().c_str(), GENERIC_WRITE, 0, nullptr,
                                     CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
            DWORD got = 0, put = 0;
            while (ReadFile(in, block.data(), static_cast<DWORD>(block.size()), &got, nullptr) && got > 0)
                WriteFile(out, block.data(), got, &put, nullptr);
            CloseHandle(in);
            written.push_back(out);
        }
        for (HANDLE out : written) {
            FlushFileBuffers(out);
            CloseHandle(out);
        }
        best = std::min(best, Seconds() - start);
    }
    return best;
}

double RunInstaller(const fs::path& installer, const fs::path& dest) {
    double best = 1e9;
    for (int repeat = 0; repeat < kRepeats; ++repeat) {
        fs::remove_all(dest);
        std::string line = "\"" + installer.string() + "\" /S /D=" + dest.string();
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION started{};
        double start = Seconds();
        if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &started)) {
            std::printf("cannot start %s\n", installer.string().c_str());
            std::exit(1);
        }
        WaitForSingleObject(started.hProcess, INFINITE);
        best = std::min(best, Seconds() - start);
        CloseHandle(started.hThread);
        CloseHandle(started.hProcess);
    }
    return best;
}

void Report(const char* what, int files, const Pass& pass, double plain, double nsis) {
    std::printf("%s:\n", what);
    std::printf("  copy pass   %8.3f s  (%.2f ms a file)\n", pass.seconds, 1000 * pass.seconds / files);
    std::printf("  plain copy  %8.3f s  (%.2f ms a file)\n", plain, 1000 * plain / files);
    std::printf("  NSIS, net   %8.3f s  (%.2f ms a file)\n", nsis, 1000 * nsis / files);
    std::printf("  copy pass / plain copy %.2f;  copy pass / NSIS %.2f\n", pass.seconds / plain, pass.seconds / nsis);
    double rest = pass.seconds - pass.profile - pass.install - pass.versions - pass.log;
    auto share = [&](const char* part, double s) {
        std::printf("    %-34s %8.3f s  %5.1f %%\n", part, s, 100 * s / pass.seconds);
    };
    share("profile reads", pass.profile);
    share("the system's install call", pass.install);
    share("version resources read", pass.versions);
    share("log writes", pass.log);
    share("the rest", rest);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::printf("usage: copy_bench <folder of the packages>\n");
        return 2;
    }
    fs::path root = argv[1];
    // As the installer runs: from a folder of the installation disk.
    SetCurrentDirectoryA(root.string().c_str());
    double start = RunInstaller(root / "nsis-empty.exe", root / "out-nsis-empty");
    std::printf("NSIS installer that installs nothing: %.3f s\n", start);
    struct Package {
        const char* name;
        const char* what;
        int files;
        double plainTarget;  // at most this times the plain copy; 0: none
        bool beatNsis;
    };
    const Package packages[] = {{"small", "200 files of 4 KiB", 200, 0, true},
                                {"large", "20 files of 5 MiB", 20, 1.5, false}};
    for (const auto& p : packages) {
        fs::path package = root / p.name;
        Pass pass = CopyPass(package, root / ("out-pass-" + std::string(p.name)), p.files);
        double plain = PlainCopy(package, root / ("out-plain-" + std::string(p.name)));
        double nsis =
            RunInstaller(root / ("nsis-" + std::string(p.name) + ".exe"), root / ("out-nsis-" + std::string(p.name))) -
            start;
        Report(p.what, p.files, pass, plain, nsis);
        if (p.plainTarget > 0)
            std::printf("  target: at most %.1f times the plain copy: %s\n", p.plainTarget,
                        pass.seconds <= p.plainTarget * plain ? "met" : "missed");
        if (p.beatNsis)
            std::printf("  target: faster than NSIS's net time: %s\n", pass.seconds < nsis ? "met" : "missed");
    }
    return 0;
}
