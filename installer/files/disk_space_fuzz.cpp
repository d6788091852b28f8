// Runs the disk-space pass twice over outside file lines with one run's state, as the
// destination loop does after "&Change Drive": a list the first pass accepts is accepted by the
// second with the same sizes. Input: up to eight file lines,
// one a line.
#include "files/disk_space.h"
#include "base/messages.h"
#include "rigwell_fakes.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

namespace {

using namespace rigwell;

// What one pass leaves behind.
struct Figures {
    std::string letters;
    std::vector<std::tuple<int64_t, int64_t, int32_t>> drives;
    int64_t total = 0;
    int64_t largestSplit = 0;
    bool operator==(const Figures&) const = default;
};

Figures Of(const DiskSpace& space) {
    Figures f{space.Letters, {}, space.TotalBytes, space.LargestSplitSize};
    for (const auto& d : space.Drives) f.drives.emplace_back(d.FreeBytes, d.RequiredBytes, d.AllocationUnit);
    return f;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    testing::FakeWorld w;
    w.StartedUp();
    Globals& g = w.run.g;
    g.DestinationDir = "D:\\APP\\";
    w.files.readyDrives = {"C:", "D:"};
    w.files.existingDirs = {"C:\\", "C:\\WORK\\", "D:\\", "D:\\APP\\"};
    w.files.files = {"D:\\APP\\OLD.DLL", "C:\\WINDOWS\\SYSTEM32\\OLD.DLL"};
    w.files.lengths = {{"D:\\APP\\OLD.DLL", 6000}, {"C:\\WINDOWS\\SYSTEM32\\OLD.DLL", 70000}};
    w.system.environment = {{"TMP", "c:\\temp"}};
    w.toolkit.freeSpace = {{'C', 1000000}, {'D', 50000}};
    w.toolkit.allocUnits = {{'C', 4096}, {'D', 512}};
    w.FileLinesFrom(text, 8);
    // The user leaves the space dialog by "&Change Drive".
    w.screen.onDiskSpace = [&](DiskSpaceChoice& choice) { DiskSpaceChangeDrive(w.run, choice); };

    DiskSpace space;
    auto pass = [&] {
        return w.Ends([&] {
            InitDiskSpace(w.run, space);
            CalcDiskSpace(w.run, "Files", space);
        });
    };
    if (pass()) return 0;  // refused, or a run-time error: the run has ended
    if (!w.dialogue.shown.empty()) __builtin_trap();  // an accepted list says nothing
    Figures first = Of(space);
    if (w.Ends([&] { CheckDiskSpace(w.run, space); })) __builtin_trap();

    if (pass() || !w.dialogue.shown.empty()) __builtin_trap();
    if (Of(space) != first) __builtin_trap();
    return 0;
}
