// Times the disk-space pass (InitDiskSpace and CalcDiskSpace over section "Files") of setup
// files with 3,000 and 30,000 file lines, with the real files, profile reader, registry and
// setup-toolkit library, under the hourglass as the installer runs it. Prints each pass's time
// (the best of three), how much of it the profile reads and the file-system calls took, the
// ratio of the two times, and the share of the pass spent outside the profile reads.
#include "files/disk_space.h"
#include "files/profile_win32.h"
#include "files/version_library_win32.h"
#include "files/setup_list.h"
#include "base/paths.h"
#include "base/platform_win32.h"
#include "ui/screen_win32.h"
#include "bench_clock_win32.h"
#include "rigwell_fakes.h"
#include "system/setup_toolkit_win32.h"
#include "system/system_registry_win32.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace rigwell;
namespace fs = std::filesystem;

using bench::kRepeats;
using bench::Seconds;

// The system's profile reader, timed.
class TimedProfile : public ProfileReader {
public:
    // Times and counts each read before handing back the real reader's answer unchanged. Report
    // needs the count for the average time of a read.
    long GetString(const std::string& section, const std::string& key, const std::string& fallback,
                   std::string& buffer, const std::string& file) override {
        double start = Seconds();
        long count = real_.GetString(section, key, fallback, buffer, file);
        seconds += Seconds() - start;
        ++calls;
        return count;
    }
    // Public so that Measure can set both back to zero before a repeat and read them after it.
    double seconds = 0;
    long calls = 0;

private:
    Win32Profile real_;
};

// A files section of `lines` lines in the shapes a package has: files of the application,
// some shared system files, a split file, versions and dates.
void WriteSetupList(const fs::path& file, int lines) {
    // Binary mode keeps the "\r\n" written below as it is; in text mode Windows would turn it into
    // "\r\r\n".
    std::ofstream out(file, std::ios::binary);
    out << "[Setup]\r\nTitle=Bench\r\nDefaultDir=$(ProgramFiles)\\Bench\r\n[Files]\r\n";
    for (int n = 1; n <= lines; ++n) {
        out << "File" << n << "=";
        // One line in a hundred starts a split file and needs the next number for its second
        // piece. The second test keeps the pair from going past the last line.
        if (n % 100 == 1 && n + 1 <= lines) {
            out << "1,x,PART" << n << ".1,SPLIT" << n << ".DAT,$(AppPath)Data,,,3/14/1996,1400000\r\n";
            int piece = n + 1;
            out << "File" << piece << "=2,,PART" << piece << ".2,SPLIT" << n << ".DAT\r\n";
            // The second piece has used up this number, and the loop's own step moves past it:
            // after File1 and File2 the next line is File3.
            n = piece;
        } else if (n % 10 == 0) {
            // The remainders keep the values in range: disk 1 to 3, day 1 to 28, size under
            // 500,000. For n = 10 this gives disk 2, date 1/11/97, size 370 and version 4.0.10.3.
            out << (n % 3 + 1) << ",,LIB" << n << ".DL_,LIB" << n << ".DLL,$(WinSysPath),$(DLLSELFREGISTER),$(Shared),"
                << "1/" << (n % 28 + 1) << "/97," << (n * 37 % 500000) << ",4.0." << n % 100 << "." << n % 7 << "\r\n";
        } else {
            // The installed name contains a space and is therefore quoted. With 3,000 lines, 2,640
            // have this shape, besides 300 libraries and 30 split pairs.
            out << "1,,FILE" << n << ".EX_,\"File " << n << ".exe\",$(AppPath),,,12/31/99," << (n * 131 % 2000000)
                << "\r\n";
        }
    }
}

// The real files and directories, each kind of call timed.
class TimedFiles : public FileSystem {
public:
    struct Figure {
        double seconds = 0;
        long calls = 0;
    };
    // Keyed by the text that Report prints. The map is sorted, so the kinds come out in
    // alphabetical order.
    std::map<std::string, Figure> figures;

    template <class Call>
    auto Timed(const std::string& kind, Call&& call) {
        double start = Seconds();
        auto result = call();
        // The first call of a kind creates its entry with zeros. A kind that was not called has no
        // entry, so Report does not divide by a count of zero.
        Figure& f = figures[kind];
        f.seconds += Seconds() - start;
        ++f.calls;
        return result;
    }

    bool CanOpenForReading(const std::string& path) override {
        return Timed("file existence tests", [&] { return real_.CanOpenForReading(path); });
    }
    bool HasFileEntry(const std::string& path) override {
        return Timed("file existence tests", [&] { return real_.HasFileEntry(path); });
    }
    bool ListsAnyName(const std::string& pattern) override { return real_.ListsAnyName(pattern); }
    bool OpensAsDirectory(const std::string& path) override { return real_.OpensAsDirectory(path); }
    void List(const std::string& pattern) override {
        Timed("drive and directory listings", [&] {
            real_.List(pattern);
            return 0;
        });
    }
    int16_t OpenForOutput(const std::string& path) override { return real_.OpenForOutput(path); }
    void CreateNew(const std::string& path) override { real_.CreateNew(path); }
    int16_t OpenForInput(const std::string& path) override { return real_.OpenForInput(path); }
    bool ReadLine(int16_t number, std::string& line) override { return real_.ReadLine(number, line); }
    void Read(int16_t number, std::string& block) override { real_.Read(number, block); }
    void Write(int16_t number, const std::string& block) override { real_.Write(number, block); }
    void Close(int16_t number) override { real_.Close(number); }
    void CloseAll() override { real_.CloseAll(); }
    void Rename(const std::string& from, const std::string& to) override { real_.Rename(from, to); }
    std::optional<LocalTime> ModifiedTime(const std::string& path) override { return real_.ModifiedTime(path); }
    void Delete(const std::string& path) override { real_.Delete(path); }
    void Copy(const std::string& source, const std::string& destination) override { real_.Copy(source, destination); }
    std::vector<std::string> ReadLines(const std::string& path) override { return real_.ReadLines(path); }
    int64_t FileLength(const std::string& path) override { return real_.FileLength(path); }
    void MakeDirectory(const std::string& path) override { real_.MakeDirectory(path); }
    void RemoveEmptyDir(const std::string& path) override { real_.RemoveEmptyDir(path); }
    void ClearReadOnly(const std::string& path) override { real_.ClearReadOnly(path); }
    std::vector<std::string> FilesMatching(const std::string& pattern) override { return real_.FilesMatching(pattern); }
    void FlushToDisk(const std::string& path) override { real_.FlushToDisk(path); }
    std::string CurrentDirectory() override { return real_.CurrentDirectory(); }
    void ChangeDirectory(const std::string& path) override { real_.ChangeDirectory(path); }
    bool ParsePath(const std::string& path, std::string& full) override {
        return Timed("parse-only opens", [&] { return real_.ParsePath(path, full); });
    }

private:
    Win32Files real_;
};

// The figures of one repeat, the fastest. `files` is a copy, because the original map is cleared
// before the next repeat.
struct Pass {
    double seconds;
    double profileSeconds;
    long reads;
    std::map<std::string, TimedFiles::Figure> files;
};

Pass Measure(const fs::path& dir, int lines) {
    fs::path list = dir / ("SETUP" + std::to_string(lines) + ".LST");
    WriteSetupList(list, lines);

    testing::FakeDialogue dialogue;
    Win32Screen screen(GetModuleHandleA(nullptr));
    testing::FakeProcesses processes;
    BuiltInTexts texts;
    TimedFiles files;
    Win32System system;
    TimedProfile profile;
    SetupToolkitLibrary toolkit;
    Win32Registry registry;
    testing::FakeDde dde;
    testing::FakeRpc rpc;
    Win32Versions versions;
    Pass best{1e9, 0, 0, {}};
    for (int repeat = 0; repeat < kRepeats; ++repeat) {
        rigwell::Run run(
            Services{dialogue, screen, files, processes, system, profile, toolkit, texts, registry, dde, rpc, versions});
        screen.Attach(run);
        Globals& g = run.g;
        g.LF = std::string(1, '\n');
        g.LF2 = std::string(2, '\n');
        g.AppTitle = "Bench Setup";
        g.WindowsDir = GetWindowsDir(run);
        g.SystemDir = GetSystemDir(run);
        g.SetupListFile = list.string();
        // As at start-up, the title is read before the pass: the reader has the file then.
        ReadSetupKey(run, g.SetupListFile, "Setup", "Title");
        g.DestinationDir = (dir / "Installed").string() + "\\";
        profile.seconds = 0;
        profile.calls = 0;
        files.figures.clear();

        // As the installer runs it: under the hourglass.
        double start = Seconds();
        SetBusyPointer(run, kPointerHourglass);
        DiskSpace space;
        InitDiskSpace(run, space);
        CalcDiskSpace(run, "Files", space);
        SetBusyPointer(run, kPointerDefault);
        double seconds = Seconds() - start;
        if (!dialogue.shown.empty()) {
            std::printf("the pass asked: %s\n", dialogue.shown.front().text.c_str());
            std::exit(1);
        }
        if (seconds < best.seconds) best = {seconds, profile.seconds, profile.calls, files.figures};
    }
    return best;
}

// Percentages are of the whole pass and averages are in milliseconds: 0.5 s of reads in a pass of
// 2.0 s is 25.0 %, and over 10,000 reads 0.050 ms each.
void Report(int lines, const Pass& p) {
    std::printf("disk-space pass over %6d file lines: %8.3f s, profile reads %8.3f s (%5.1f %%, %ld reads, %.3f ms each)\n",
                lines, p.seconds, p.profileSeconds, 100 * p.profileSeconds / p.seconds, p.reads,
                1000 * p.profileSeconds / static_cast<double>(p.reads));
    for (const auto& [kind, f] : p.files)
        std::printf("    %-30s %8.3f s (%5.1f %%, %ld calls, %.3f ms each)\n", kind.c_str(), f.seconds,
                    100 * f.seconds / p.seconds, f.calls, 1000 * f.seconds / static_cast<double>(f.calls));
}

}  // namespace

int main() {
    fs::path dir = fs::temp_directory_path() / "rigwell-bench";
    // A run that ended through `std::exit` in Measure leaves its folder behind, so it is cleared
    // at the start as well as at the end.
    fs::remove_all(dir);
    fs::create_directories(dir);
    const int small = 3000;
    const int large = 30000;
    Pass a = Measure(dir, small);
    Report(small, a);
    Pass b = Measure(dir, large);
    Report(large, b);
    // Ten times the lines should take about ten times as long, and 11 leaves a tenth for noise.
    // Work that grew with the square of the lines would come out near 100.
    std::printf("ratio %d/%d lines: %.2f (target: at most 11)\n", large, small, b.seconds / a.seconds);
    // A pass of 2.0 s with 1.9 s of profile reads spends 5.0 % outside them.
    std::printf("outside the profile reads: %.1f %% at %d lines, %.1f %% at %d lines (target: under 10 %%)\n",
                100 * (a.seconds - a.profileSeconds) / a.seconds, small,
                100 * (b.seconds - b.profileSeconds) / b.seconds, large);
    // Splits the growth in two, to show whether the reader or the installer's own work is behind a
    // ratio that is too high.
    std::printf("ratio of the profile reads alone: %.2f; of everything else: %.2f\n", b.profileSeconds / a.profileSeconds,
                (b.seconds - b.profileSeconds) / (a.seconds - a.profileSeconds));
    fs::remove_all(dir);
    return 0;
}
