// The copy pass and the removal against their floor and against NSIS, on the packages that
// copy_bench.sh prepared (small200, small2000, small10000: files of 4 KiB; large: 20 files of
// 5 MiB), with the real files, profile reader, registry, setup-toolkit library, version
// library and copy dialog. For each package, every figure the best of five, the five rounds
// taken in turn so that the machine's load falls on all of them alike:
// - the copy pass: the installation log opened, the destination made, CopyFileSection over
//   section "Files";
// - its floor: the system calls that the copy rules name for each file, with the answers
//   the rules need of them, made in a tight loop with nothing of ours around them (the label
//   and the bar repainted through the copy dialog, as the pass repaints them); pass / floor
//   is the figure that counts;
// - a plain copy: the system's CopyFileA file by file, flushed no more than the pass is;
// - NSIS's silent install of the same files, whole and net of its install that installs
//   nothing;
// - the removal utility RWUNINST.EXE on the log that the pass wrote, from its start to its end,
//   less the time its two message boxes wait for an answer, whole and net of its removal of an
//   empty log; against the silent NSIS uninstaller, which deletes the same files one by one,
//   whole and net of the uninstaller that removes nothing;
// - like for like with that uninstaller, the removal utility's /quiet removal (no window, no
//   box) on the log of a second, uncounted pass, whole and net of its quiet removal of an
//   empty log; and that uninstaller once more over files the install call wrote (NSIS's own
//   are written in larger blocks and are quicker to delete), so that both delete alike.
// It prints the times, the time per file, the ratios and where the pass spends its time.
// With BENCH_NO_DIALOG set the pass runs without its dialog, to see what drawing it costs.
//   copy_bench <folder of the packages> <size>...    (a size: a number of small files, or "large")
#include "files/copy_engine.h"
#include "files/copy_progress.h"
#include "files/disk_space.h"
#include "files/profile_win32.h"
#include "files/setup_list.h"
#include "files/version_library_win32.h"
#include "base/install_log.h"
#include "base/undo_notes.h"
#include "base/paths.h"
#include "base/messages.h"
#include "base/platform_win32.h"
#include "base/text.h"
#include "files/dir_tree.h"
#include "ui/screen_win32.h"
#include "bench_clock_win32.h"
#include "driver.h"
#include "rigwell_fakes.h"
#include "system/setup_toolkit_win32.h"
#include "system/system_registry_win32.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

// GCC 12 warns falsely about joined strings at -O3 (its bug 105329).
#pragma GCC diagnostic ignored "-Wrestrict"

namespace {

using namespace rigwell;
namespace fs = std::filesystem;

using bench::Seconds;

// Each figure is the best of this many rounds (BENCH_ROUNDS in the environment says otherwise).
const int kRounds = getenv("BENCH_ROUNDS") ? std::max(1, atoi(getenv("BENCH_ROUNDS"))) : 5;

[[noreturn]] void Fail(const std::string& why) {
    std::printf("%s\n", why.c_str());
    std::fflush(stdout);
    std::exit(1);
}

// Adds the time of each call to `total`.
struct Clock {
    // Calls since the last reset are summed here, and CopyPass sets the whole clock back to zero
    // right before it times a pass.
    double total = 0;
    template <class Call>
    auto operator()(Call&& call) {
        double start = Seconds();
        // The result is kept so that the clock can be read between the end of the call and the
        // return. The call therefore has to return a value, and one that throws adds nothing to
        // the total.
        auto result = call();
        total += Seconds() - start;
        return result;
    }
};

// Stands in front of the real profile reader in the run's services. Requests and results pass
// through unchanged, so the pass behaves as it would without the clock.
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

// Keeps two sums: `install` for the copying done by InstallFile, `versions` for finding and
// reading version resources. Report prints them as separate shares.
class TimedVersions : public VersionLibrary {
public:
    int32_t VersionInfoSize(const std::string& path, uint32_t& handle) override {
        return versions([&] { return real_.VersionInfoSize(path, handle); });
    }
    bool ReadVersionInfo(const std::string& path, uint32_t handle, std::vector<uint8_t>& data) override {
        return versions([&] { return real_.ReadVersionInfo(path, handle, data); });
    }
    // Passed on without a clock, so its time ends up in the line "the rest".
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
    int32_t GetLongPathName(const std::string& p, std::string& b, int32_t n) override {
        return longPaths([&] { return SetupToolkitLibrary::GetLongPathName(p, b, n); });
    }
    int32_t GetWinPlatform() override { return platform([&] { return SetupToolkitLibrary::GetWinPlatform(); }); }
    Clock log, longPaths, platform;
};

// The file system's calls, timed by kind (with BENCH_PARTS set, to set beside the floor's).
class TimedFiles : public Win32Files {
public:
    enum Kind { kOpens, kEntries, kListings, kCreates, kDates, kDirectories, kParses, kMatches, kKinds };
    static constexpr const char* kNames[kKinds] = {"files opened",     "entries looked up", "listings",
                                                   "empty files made", "dates read",        "directory changes",
                                                   "paths parsed",     "temp copies listed"};
    bool CanOpenForReading(const std::string& p) override {
        return at(kOpens)([&] { return Win32Files::CanOpenForReading(p); });
    }
    bool HasFileEntry(const std::string& p) override { return at(kEntries)([&] { return Win32Files::HasFileEntry(p); }); }
    bool ListsAnyName(const std::string& p) override { return at(kListings)([&] { return Win32Files::ListsAnyName(p); }); }
    bool OpensAsDirectory(const std::string& p) override {
        return at(kListings)([&] { return Win32Files::OpensAsDirectory(p); });
    }
    void List(const std::string& p) override {
        at(kListings)([&] { return Win32Files::List(p), 0; });
    }
    std::vector<std::string> FilesMatching(const std::string& p) override {
        return at(kMatches)([&] { return Win32Files::FilesMatching(p); });
    }
    void CreateNew(const std::string& p) override {
        at(kCreates)([&] { return Win32Files::CreateNew(p), 0; });
    }
    std::optional<LocalTime> ModifiedTime(const std::string& p) override {
        return at(kDates)([&] { return Win32Files::ModifiedTime(p); });
    }
    std::string CurrentDirectory() override { return at(kDirectories)([&] { return Win32Files::CurrentDirectory(); }); }
    void ChangeDirectory(const std::string& p) override {
        at(kDirectories)([&] { return Win32Files::ChangeDirectory(p), 0; });
    }
    bool ParsePath(const std::string& p, std::string& f) override {
        return at(kParses)([&] { return Win32Files::ParsePath(p, f); });
    }
    Clock& at(Kind kind) { return clocks[kind]; }
    Clock clocks[kKinds];
};

// The copy dialog's calls and the pointer, timed.
class TimedScreen : public Win32Screen {
public:
    using Win32Screen::Win32Screen;
    void ShowCopyFile(const std::string& p) override {
        label([&] { return Win32Screen::ShowCopyFile(p), 0; });
    }
    void DrawCopyBar(double f, const std::string& t) override {
        bar([&] { return Win32Screen::DrawCopyBar(f, t), 0; });
    }
    void DoEvents() override {
        events([&] { return Win32Screen::DoEvents(), 0; });
    }
    void SetMousePointer(int16_t p) override {
        pointer([&] { return Win32Screen::SetMousePointer(p), 0; });
    }
    Clock label, bar, events, pointer;
};

// `seconds` starts far above a real time, so the first repeat replaces it. The other figures are
// parts of that same repeat, not the best value of each part.
struct Pass {
    double seconds = 1e9, profile = 0, install = 0, versions = 0, log = 0;
};

// The best of the times given to it.
struct Best {
    double seconds = 1e9;
    void operator<<(double s) { seconds = std::min(seconds, s); }
};

size_t FilesIn(const fs::path& dir) {
    std::error_code none;
    if (!fs::is_directory(dir, none)) return 0;
    return static_cast<size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
}

// The setup-toolkit library's routines as the floor calls them: straight from the library.
struct Toolkit {
    using Text = const char*;
    HMODULE module = LoadLibraryA("RWKIT32.DLL");
    template <class Signature>
    Signature* Get(const char* name) const {
        return reinterpret_cast<Signature*>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
    }
    int32_t(WINAPI* EnableLogging)(Text) = Get<int32_t WINAPI(Text)>("EnableLogging");
    int32_t(WINAPI* DisableLogging)() = Get<int32_t WINAPI()>("DisableLogging");
    int32_t(WINAPI* NewAction)(Text, Text) = Get<int32_t WINAPI(Text, Text)>("NewAction");
    int32_t(WINAPI* AddActionNote)(Text) = Get<int32_t WINAPI(Text)>("AddActionNote");
    int32_t(WINAPI* CommitAction)() = Get<int32_t WINAPI()>("CommitAction");
    int32_t(WINAPI* GetWinPlatform)() = Get<int32_t WINAPI()>("GetWinPlatform");
    int32_t(WINAPI* GetLongPathName)(Text, char*, int32_t) = Get<int32_t WINAPI(Text, char*, int32_t)>("GetLongPathName");
};

// The system's install call of a file of the same name from one directory into another, as the
// pass makes it for a new file; true when it installed the file.
bool InstallCall(std::string name, std::string sourceDir, std::string destDir) {
    std::string temp(255, '\0');
    UINT tempLength = 255;
    return VerInstallFileA(0, name.data(), name.data(), sourceDir.data(), destDir.data(), nullptr, temp.data(),
                           &tempLength) == 0;
}

// One package, and the installer's world in which its pass and floor run.
class Package {
public:
    Package(fs::path folder, const fs::path& root, std::string name)
        : folder_(std::move(folder)), name_(std::move(name)), dest_(root / ("out-pass-" + name_)),
          floorDest_(root / ("out-floor-" + name_)), plainDest_(root / ("out-plain-" + name_)),
          screen_(GetModuleHandleA(nullptr)) {
        for (const auto& entry : fs::directory_iterator(folder_))
            if (entry.path().extension() == ".DAT") names_.push_back(entry.path().filename().string());
        std::sort(names_.begin(), names_.end());
        for (const auto& entry : fs::directory_iterator(folder_)) {
            if (entry.path().extension() == ".DAT") {
                size_ = static_cast<int64_t>(entry.file_size());
                break;
            }
        }
    }

    size_t Files() const { return names_.size(); }
    // The deletion of the files the floor's install calls wrote (in the install call's blocks),
    // and of those the plain copy wrote.
    Best installedDeletes, plainDeletes;
    int64_t FileSize() const { return size_; }
    const fs::path& Dest() const { return dest_; }
    fs::path Log() const { return folder_ / "BENCH.LOG"; }

    // One copy pass, into an empty destination; its log stays for the removal.
    Pass CopyPass() {
        Clear(dest_);
        fs::remove(Log());
        rigwell::Run run(Services{dialogue_, screen_, files_, processes_, system_, profile_, toolkit_, texts_,
                                  registry_, dde_, rpc_, versions_});
        DiskSpace space = Prepare(run, dest_);
        profile_.clock = {};
        toolkit_.log = toolkit_.longPaths = toolkit_.platform = {};
        for (Clock& c : files_.clocks) c = {};
        screen_.label = screen_.bar = screen_.events = screen_.pointer = {};
        versions_.install = versions_.versions = {};
        Globals& g = run.g;
        double start = Seconds();
        try {
            SetBusyPointer(run, kPointerHourglass);
            run.state.CurrentDisk = 1;
            OpenInstallLog(run, Log().string());
            CreateDirTree(run, g.DestinationDir, false);
            CopyFileSection(run, "Files", space);
            SetBusyPointer(run, kPointerDefault);
        } catch (const testing::ProcessEnded& ended) {
            Failed(run, "the pass ended the run with " + std::to_string(ended.code));
        }
        double seconds = Seconds() - start;
        if (getenv("BENCH_PARTS")) {
            const double n = static_cast<double>(Files());
            double known = profile_.clock.total + versions_.install.total + versions_.versions.total + toolkit_.log.total +
                           toolkit_.longPaths.total + toolkit_.platform.total + screen_.label.total + screen_.bar.total +
                           screen_.events.total + screen_.pointer.total;
            auto part = [&](const char* what, double s) {
                std::printf("    pass, %-20s %8.3f ms a file\n", what, 1000 * s / n);
            };
            part("line reads", profile_.clock.total);
            for (int k = 0; k < TimedFiles::kKinds; ++k) {
                part(TimedFiles::kNames[k], files_.clocks[k].total);
                known += files_.clocks[k].total;
            }
            part("long-path lookups", toolkit_.longPaths.total);
            part("platform tests", toolkit_.platform.total);
            part("log records", toolkit_.log.total);
            part("install calls", versions_.install.total);
            part("version reads", versions_.versions.total);
            part("label repaints", screen_.label.total);
            part("bar repaints", screen_.bar.total);
            part("message pumps", screen_.events.total);
            part("pointer", screen_.pointer.total);
            part("the rest", seconds - known);
        }
        // The log as a whole installation leaves it, for the removal.
        LogNoteLine(run, kRunCompleteNote);
        CloseInstallLog(run);
        screen_.Unload(Form::frmCopy);
        if (!dialogue_.shown.empty()) Failed(run, "the pass asked a question");
        if (FilesIn(dest_) != Files()) Fail("the pass did not install every file of " + name_);
        return {seconds, profile_.clock.total, versions_.install.total, versions_.versions.total, toolkit_.log.total};
    }

    // The floor: for each file the calls the copy rules name, in the pass's order and with
    // its arguments, each answering as it does in the pass. Per file: the line read from
    // SETUP.LST and its directory checked (opened as a file, which it is not, and its drive
    // listed); the source disk's folder opened (it has entries); the destination's levels
    // tried (twice: before the file's action, and again by the install routine) and its long
    // form looked up (twice, likewise); the label repainted; the action logged; the
    // destination's entry looked up (for the question before a file is replaced), its date
    // read (the up-to-date rule: there is none), the source opened (it is there), the entry
    // looked up again (existed before); the empty file made; the platform asked; the install
    // call; its note and commit logged; the bar repainted; the waiting messages handled.
    double Floor() {
        Clear(floorDest_);
        const fs::path log = folder_ / "FLOOR.LOG";
        fs::remove(log);
        rigwell::Run run(Services{dialogue_, screen_, files_, processes_, system_, profile_, toolkit_, texts_,
                                  registry_, dde_, rpc_, versions_});
        Prepare(run, floorDest_);
        const std::string list = (folder_ / "SETUP.LST").string();
        const std::string sourceDir = folder_.string() + "\\";
        const std::string destDir = floorDest_.string() + "\\";
        const std::string note = LoadResText(run, kTextCopiedNote);
        const int64_t rounded = RoundedSize();
        const int64_t total = static_cast<int64_t>(Files()) * rounded;
        std::vector<std::string> levels;
        for (size_t at = destDir.find('\\', 3); at != std::string::npos; at = destDir.find('\\', at + 1))
            levels.push_back(destDir.substr(0, at));
        auto walk = [&] {
            char remembered[MAX_PATH + 1];
            GetCurrentDirectoryA(sizeof remembered, remembered);
            for (const std::string& level : levels) SetCurrentDirectoryA(level.c_str());
            SetCurrentDirectoryA(remembered);
        };
        char value[255], longPath[300];
        int64_t copied = 0;

        // With BENCH_PARTS set, each kind of call is timed too (which costs a little).
        static const char* const kinds[] = {"line reads",        "source folder opens", "directory walks",
                                            "long-path lookups", "label repaints",      "log records",
                                            "destination probes", "source opens",       "empty files made",
                                            "platform tests",    "install calls",       "bar repaints",
                                            "message pumps",     "directory checks"};
        const bool parts = getenv("BENCH_PARTS") != nullptr;
        double spent[std::size(kinds)] = {};
        auto step = [&](size_t kind, auto&& call) {
            if (!parts) return call();
            double begun = Seconds();
            call();
            spent[kind] += Seconds() - begun;
        };

        double start = Seconds();
        toolkit.EnableLogging(log.string().c_str());
        toolkit.NewAction("CreateDir", Quoted(floorDest_.string()).c_str());
        CreateDirectoryA(floorDest_.string().c_str(), nullptr);
        toolkit.CommitAction();
        for (size_t i = 0; i < Files(); ++i) {
            const std::string& name = names_[i];
            step(0, [&] {
                GetPrivateProfileStringA("Files", ("File" + std::to_string(i + 1)).c_str(), "", value, sizeof value,
                                         list.c_str());
            });
            step(13, [&] {
                HANDLE dir = CreateFileA(floorDest_.string().c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                         nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
                if (dir != INVALID_HANDLE_VALUE) CloseHandle(dir);
                HANDLE drive = CreateFileA(destDir.substr(0, 2).c_str(), FILE_LIST_DIRECTORY,
                                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
                CloseHandle(drive);
            });
            step(1, [&] {
                HANDLE disk = CreateFileA(sourceDir.c_str(), FILE_LIST_DIRECTORY,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                          OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
                CloseHandle(disk);
            });
            step(2, walk);
            step(3, [&] { toolkit.GetLongPathName(destDir.c_str(), longPath, sizeof longPath); });
            const std::string path = std::string(longPath) + name;
            step(4, [&] { screen_.ShowCopyFile(path); });
            step(5, [&] { toolkit.NewAction("PrivateFile", Quoted(path).c_str()); });
            step(6, [&] {
                GetFileAttributesA(path.c_str());
                WIN32_FILE_ATTRIBUTE_DATA attributes;
                GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &attributes);
            });
            step(7, [&] {
                HANDLE source = CreateFileA((sourceDir + name).c_str(), GENERIC_READ,
                                            FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                            FILE_ATTRIBUTE_NORMAL, nullptr);
                CloseHandle(source);
            });
            step(2, walk);
            step(3, [&] { toolkit.GetLongPathName(destDir.c_str(), longPath, sizeof longPath); });
            step(6, [&] { GetFileAttributesA(path.c_str()); });
            step(8, [&] {
                HANDLE empty = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                           CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
                CloseHandle(empty);
            });
            step(9, [&] { toolkit.GetWinPlatform(); });
            step(10, [&] {
                if (!InstallCall(name, sourceDir, longPath)) Fail("the floor's install call failed for " + name);
            });
            step(5, [&] {
                toolkit.AddActionNote(note.c_str());
                toolkit.CommitAction();
            });
            copied += rounded;
            double fraction = static_cast<double>(copied) / static_cast<double>(total);
            step(11, [&] { screen_.DrawCopyBar(fraction, StatusBarText(fraction, false)); });
            step(12, [&] { screen_.DoEvents(); });
        }
        GetPrivateProfileStringA("Files", ("File" + std::to_string(Files() + 1)).c_str(), "", value, sizeof value,
                                 list.c_str());
        double seconds = Seconds() - start;
        for (size_t k = 0; parts && k < std::size(kinds); ++k)
            std::printf("    floor, %-20s %8.3f ms a file\n", kinds[k], 1000 * spent[k] / static_cast<double>(Files()));
        toolkit.DisableLogging();
        screen_.Unload(Form::frmCopy);
        if (FilesIn(floorDest_) != Files()) Fail("the floor did not install every file of " + name_);
        DeleteAll(floorDest_, installedDeletes);
        fs::remove(log);
        return seconds;
    }

    // The system's own copy of each file, into a directory made first; nothing flushed, as the
    // pass flushes nothing.
    double PlainCopy() {
        Clear(plainDest_);
        const std::string from = folder_.string() + "\\", to = plainDest_.string() + "\\";
        double start = Seconds();
        CreateDirectoryA(plainDest_.string().c_str(), nullptr);
        for (const std::string& name : names_)
            if (!CopyFileA((from + name).c_str(), (to + name).c_str(), FALSE)) Fail("the plain copy failed");
        double seconds = Seconds() - start;
        DeleteAll(plainDest_, plainDeletes);
        return seconds;
    }

    // Each file of a destination written again by the install call, as the pass writes it.
    void RewriteByInstallCall(const fs::path& dir) const {
        const std::string sourceDir = folder_.string() + "\\", destDir = dir.string() + "\\";
        for (const std::string& name : names_) {
            DeleteFileA((dir / name).string().c_str());
            if (!InstallCall(name, sourceDir, destDir)) Fail("the install call could not write " + name + " again");
        }
    }

private:
    // Deletes the files of a destination one by one, as the removal does, and the rest of it;
    // the time of the deletions goes to `best`.
    void DeleteAll(const fs::path& dir, Best& best) const {
        double start = Seconds();
        for (const std::string& name : names_) DeleteFileA((dir / name).string().c_str());
        best << Seconds() - start;
        Clear(dir);
    }

    static void Clear(const fs::path& dir) {
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }

    int64_t RoundedSize() const {
        DWORD sectors = 0, bytes = 0, free = 0, clusters = 0;
        GetDiskFreeSpaceA("C:\\", &sectors, &bytes, &free, &clusters);
        const int64_t unit = static_cast<int64_t>(sectors) * bytes;
        return unit > 0 ? (size_ + unit - 1) / unit * unit : size_;
    }

    // The run as the start-up leaves it before the copy pass, with the copy dialog shown (unless
    // BENCH_NO_DIALOG says otherwise) and the disk-space pass made.
    DiskSpace Prepare(rigwell::Run& run, const fs::path& dest) {
        dialogue_.shown.clear();
        screen_.Attach(run);
        Globals& g = run.g;
        g.LF = std::string(1, '\n');
        g.LF2 = std::string(2, '\n');
        g.AppTitle = g.MessageTitle = "Bench Setup";
        g.WindowsDir = GetWindowsDir(run);
        g.SystemDir = GetSystemDir(run);
        g.SetupListFile = (folder_ / "SETUP.LST").string();
        g.SourceDir = folder_.string() + "\\";
        g.DestinationDir = dest.string() + "\\";
        DiskSpace space;
        try {
            InitDiskSpace(run, space);
            CalcDiskSpace(run, "Files", space);
        } catch (const testing::ProcessEnded&) {
            Failed(run, "the disk-space pass ended the run");
        }
        if (!getenv("BENCH_NO_DIALOG")) screen_.ShowCopy();
        return space;
    }

    [[noreturn]] void Failed(rigwell::Run&, const std::string& why) {
        std::printf("%s\n", why.c_str());
        for (const auto& box : dialogue_.shown) std::printf("  %s\n", box.text.c_str());
        std::exit(1);
    }

    fs::path folder_;
    std::string name_;
    fs::path dest_, floorDest_, plainDest_;
    std::vector<std::string> names_;
    int64_t size_ = 0;

    testing::FakeDialogue dialogue_;
    TimedScreen screen_;
    testing::FakeProcesses processes_;
    BuiltInTexts texts_;
    TimedFiles files_;
    Win32System system_;
    TimedProfile profile_;
    TimedToolkit toolkit_;
    Win32Registry registry_;
    TimedVersions versions_;
    testing::FakeDde dde_;
    testing::FakeRpc rpc_;
    Toolkit toolkit;
};

// A process's visible message box other than `except`, or nullptr. The progress window is a
// dialog too; a message box is the one with its text in the static 0xFFFF.
HWND BoxOf(DWORD process, HWND except = nullptr) {
    for (HWND w = FindWindowExA(nullptr, nullptr, "#32770", nullptr); w; w = FindWindowExA(nullptr, w, "#32770", nullptr)) {
        DWORD owner = 0;
        GetWindowThreadProcessId(w, &owner);
        if (owner == process && w != except && IsWindowVisible(w) && GetDlgItem(w, 0xFFFF)) return w;
    }
    return nullptr;
}

// Waits for the box, looking every millisecond; fails after five minutes.
HWND WaitBox(const e2e::Process& process, HWND except = nullptr) {
    const double end = Seconds() + 300;
    for (;;) {
        if (HWND box = BoxOf(process.Id(), except)) return box;
        if (!process.Running())
            Fail("the removal utility ended before its message, with code " +
                 std::to_string(process.WaitExit().value_or(0)));
        if (Seconds() > end) Fail("the removal utility's message did not come");
        Sleep(1);
    }
}

// Clicks a button of a box that is ready for it (it has handled what was sent to it).
void Press(HWND box, int button) {
    PostMessageA(GetDlgItem(box, button), BM_CLICK, 0, 0);
}

// RWUNINST.EXE on a log, from its start to its end, as a user removes an installation from
// the list of programs: the question answered Yes and the final message OK. The time the two
// boxes wait for their answer is left out.
double Removal(const fs::path& program, const fs::path& log) {
    double start = Seconds();
    auto process = e2e::Process::Start("\"" + program.string() + "\" -n \"" + log.string() + "\"", log.parent_path());
    HWND question = WaitBox(process);
    double asked = Seconds();
    e2e::Sync(question);
    double answered = Seconds();
    Press(question, IDYES);
    HWND done = WaitBox(process, question);
    double told = Seconds();
    e2e::Sync(done);
    double closed = Seconds();
    Press(done, IDOK);
    std::optional<DWORD> code = process.WaitExit(e2e::Millis{60000});
    if (!code) Fail("the removal utility did not end");
    if (*code != 0) Fail("the removal utility ended with code " + std::to_string(*code));
    double end = Seconds();
    if (getenv("BENCH_PARTS")) std::printf("    removal: to the question %.3f, the removal %.3f, the end %.3f\n", asked - start, told - answered, end - closed);
    return (asked - start) + (told - answered) + (end - closed);
}

// RWUNINST.EXE /quiet on a log, from its start to its end: no window and no box, as NSIS's
// silent uninstaller runs.
double QuietRemoval(const fs::path& program, const fs::path& log) {
    double start = Seconds();
    auto process =
        e2e::Process::Start("\"" + program.string() + "\" -n \"" + log.string() + "\" /quiet", log.parent_path());
    std::optional<DWORD> code = process.WaitExit(e2e::Millis{600000});
    double end = Seconds();
    if (!code) Fail("the quiet removal did not end");
    if (*code != 0) Fail("the quiet removal ended with code " + std::to_string(*code));
    return end - start;
}

double Silent(const std::string& commandLine, const fs::path& dir) {
    double start = Seconds();
    auto process = e2e::Process::Start(commandLine, dir);
    if (!process.WaitExit(e2e::Millis{600000})) Fail("a NSIS program did not end: " + commandLine);
    return Seconds() - start;
}

double NsisInstall(const fs::path& root, const std::string& name) {
    const fs::path out = root / ("out-nsis-" + name);
    std::error_code ignored;
    fs::remove_all(out, ignored);
    return Silent("\"" + (root / ("nsis-" + name + ".exe")).string() + "\" /S /D=" + out.string(), root);
}

// Run where it lies, as the uninstaller of the list of programs runs once it has copied
// itself away; it cannot delete itself there, nor so its folder.
double NsisRemoval(const fs::path& root, const std::string& name) {
    const fs::path out = root / ("out-nsis-" + name);
    return Silent("\"" + (out / "uninst.exe").string() + "\" /S _?=" + out.string(), out);
}

struct Row {
    std::string what;
    size_t files = 0;
    double pass = 0, floor = 0, plain = 0, nsis = 0, removal = 0, nsisRemoval = 0, quiet = 0, nsisOnCalls = 0;
};

void Line(const char* what, double seconds, size_t files, const char* more = "") {
    std::printf("  %-24s %9.3f s  %7.3f ms a file%s\n", what, seconds, 1000 * seconds / static_cast<double>(files),
                more);
}

const char* Verdict(bool met) { return met ? "met" : "missed"; }

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::printf("usage: copy_bench <folder of the packages> <size>...\n");
        return 2;
    }
    const fs::path root = argv[1];
    char self[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    const fs::path removalProgram = fs::path(self).parent_path() / "RWUNINST.exe";
    const fs::path twoBoxes = fs::path(self).parent_path() / "TWOBOXES.exe";
    // As the installer runs: from a folder of the installation disk.
    SetCurrentDirectoryA(root.string().c_str());
    // Wine's desktop process starts with the first program that needs it: started here, it is
    // not a child of a program run in a job, which would take it away when the job ends.
    GetDesktopWindow();

    // What starting costs: NSIS's programs that do nothing, the removal of an empty log.
    Best nsisNone, nsisRemovalNone, removalNone, quietNone, boxesOnly;
    const fs::path emptyLog = root / "EMPTY.LOG";
    for (int r = 0; r < kRounds; ++r) {
        nsisNone << NsisInstall(root, "empty");
        nsisRemovalNone << NsisRemoval(root, "empty");
        std::ofstream(emptyLog, std::ios::binary) << "BEGIN\t" + emptyLog.string() + "\r\nEND\r\n";
        removalNone << Removal(removalProgram, emptyLog);
        std::ofstream(emptyLog, std::ios::binary) << "BEGIN\t" + emptyLog.string() + "\r\nEND\r\n";
        quietNone << QuietRemoval(removalProgram, emptyLog);
        boxesOnly << Removal(twoBoxes, emptyLog);
    }
    std::printf("Doing nothing: NSIS's install %.3f s, its uninstaller %.3f s; the removal utility %.3f s,\n"
                "quiet %.3f s (best of %d; the net figures below are less these); a program that only\n"
                "shows a question and a message, timed as the removal is: %.3f s\n\n",
                nsisNone.seconds, nsisRemovalNone.seconds, removalNone.seconds, quietNone.seconds, kRounds,
                boxesOnly.seconds);

    std::vector<Row> rows;
    for (int i = 2; i < argc; ++i) {
        const std::string size = argv[i];
        const std::string name = size == "large" ? size : "small" + size;
        Package package(root / name, root, name);
        const size_t files = package.Files();
        Pass pass;
        Best floor, plain, nsis, nsisRemoval, removal, quiet, nsisOnCalls;
        for (int r = 0; r < kRounds; ++r) {
            Pass one = package.CopyPass();
            if (one.seconds < pass.seconds) pass = one;
            removal << Removal(removalProgram, package.Log());
            if (fs::exists(package.Dest())) Fail("the removal utility left " + package.Dest().string());
            // The same installation again, for the quiet removal (this pass is not counted).
            package.CopyPass();
            quiet << QuietRemoval(removalProgram, package.Log());
            if (fs::exists(package.Dest())) Fail("the quiet removal left " + package.Dest().string());
            floor << package.Floor();
            plain << package.PlainCopy();
            nsis << NsisInstall(root, name);
            nsisRemoval << NsisRemoval(root, name);
            // Its uninstaller again, over files the install call wrote, as the removal deletes them.
            NsisInstall(root, name);
            package.RewriteByInstallCall(root / ("out-nsis-" + name));
            nsisOnCalls << NsisRemoval(root, name);
        }
        std::error_code ignored;
        fs::remove_all(root / ("out-nsis-" + name), ignored);
        Row row{size == "large" ? "20 of 5 MiB" : size + " of 4 KiB", files, pass.seconds, floor.seconds,
                plain.seconds, nsis.seconds - nsisNone.seconds, removal.seconds, nsisRemoval.seconds, quiet.seconds,
                nsisOnCalls.seconds};
        rows.push_back(row);

        std::printf("%zu files of %lld bytes:\n", files, static_cast<long long>(package.FileSize()));
        Line("copy pass", pass.seconds, files);
        Line("its floor", floor.seconds, files);
        Line("plain copy", plain.seconds, files, "  (CopyFileA)");
        Line("NSIS install, net", row.nsis, files);
        std::printf("  pass / floor %.3f: target at most 1.05, %s\n", pass.seconds / floor.seconds,
                    Verdict(pass.seconds <= 1.05 * floor.seconds));
        std::printf("  pass / plain copy %.2f;  pass / NSIS install %.2f net, %.2f whole\n", pass.seconds / plain.seconds,
                    pass.seconds / row.nsis, pass.seconds / nsis.seconds);
        auto share = [&](const char* part, double s) {
            std::printf("    %-30s %8.3f s  %5.1f %%\n", part, s, 100 * s / pass.seconds);
        };
        share("profile reads", pass.profile);
        share("the system's install call", pass.install);
        share("version resources read", pass.versions);
        share("log records", pass.log);
        share("the rest", pass.seconds - pass.profile - pass.install - pass.versions - pass.log);
        if (size == "large")
            std::printf("  The install call (VerInstallFileA) is where the time goes: under Wine it copies in blocks\n"
                        "  of 1,000 bytes (10,484 writes for 10 MiB). It is the call the copy rules name. A file it\n"
                        "  wrote so also takes longer to delete than one the plain copy wrote (the lines below): the\n"
                        "  removal pays that.\n");
        Line("deletes, install call's", package.installedDeletes.seconds, files);
        Line("deletes, plain copy's", package.plainDeletes.seconds, files);
        Line("removal", removal.seconds, files);
        Line("quiet removal", quiet.seconds, files, "  (/quiet: no window, no box)");
        Line("NSIS uninstaller", nsisRemoval.seconds, files, "  (/S)");
        const double netOurs = removal.seconds - removalNone.seconds;
        const double netQuiet = quiet.seconds - quietNone.seconds;
        const double netTheirs = nsisRemoval.seconds - nsisRemovalNone.seconds;
        std::printf("  removal / NSIS uninstaller %.2f whole, %.2f net: target below 1, %s\n",
                    removal.seconds / nsisRemoval.seconds, netOurs / netTheirs,
                    Verdict(removal.seconds < nsisRemoval.seconds && netOurs < netTheirs));
        const double netOnCalls = nsisOnCalls.seconds - nsisRemovalNone.seconds;
        std::printf("  removal less what its two boxes cost / NSIS uninstaller net: %.2f, over the install call's "
                    "files %.2f\n",
                    (removal.seconds - boxesOnly.seconds) / netTheirs, (removal.seconds - boxesOnly.seconds) / netOnCalls);
        std::printf("  quiet removal / NSIS uninstaller %.2f whole, %.2f net (like for like): target below 1, %s\n",
                    quiet.seconds / nsisRemoval.seconds, netQuiet / netTheirs,
                    Verdict(quiet.seconds < nsisRemoval.seconds && netQuiet < netTheirs));
        Line("NSIS uninstaller again", nsisOnCalls.seconds, files, "  (/S, over files the install call wrote)");
        std::printf("  quiet removal / NSIS uninstaller, both deleting the install call's files: %.2f whole, %.2f net\n",
                    quiet.seconds / nsisOnCalls.seconds, netQuiet / netOnCalls);
        std::printf("\n");
        std::fflush(stdout);
    }

    std::printf("%-14s %12s %12s %10s %14s %13s %13s %12s %12s %12s %12s\n", "files", "pass ms/file", "floor ms/file",
                "pass/floor", "pass/NSIS net", "removal/NSIS", "(net)", "quiet/NSIS", "(net)", "same files", "(net)");
    for (const Row& r : rows) {
        const double n = static_cast<double>(r.files);
        const double theirs = r.nsisRemoval - nsisRemovalNone.seconds;
        const double theirsOnCalls = r.nsisOnCalls - nsisRemovalNone.seconds;
        std::printf("%-14s %12.3f %12.3f %10.3f %14.2f %13.2f %13.2f %12.2f %12.2f %12.2f %12.2f\n", r.what.c_str(),
                    1000 * r.pass / n, 1000 * r.floor / n, r.pass / r.floor, r.pass / r.nsis, r.removal / r.nsisRemoval,
                    (r.removal - removalNone.seconds) / theirs, r.quiet / r.nsisRemoval,
                    (r.quiet - quietNone.seconds) / theirs, r.quiet / r.nsisOnCalls,
                    (r.quiet - quietNone.seconds) / theirsOnCalls);
    }
    return 0;
}
