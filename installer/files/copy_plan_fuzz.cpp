// Plans the copy pass of outside file lines that the disk-space pass accepts: every valid list
// gives a plan whose pieces, sizes and destinations match its lines. The pieces are the lines,
// in their order, each in the file whose destination name it gives; a file ends at its first
// line without the split marker and has the fields of its last full line; its size is rounded
// by the drive table, and on each drive the files add up to what the disk-space pass requires
// there. Input: up to eight file lines, one a line.
#include "files/copy_plan.h"
#include "base/text.h"
#include "rigwell_fakes.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace rigwell;

void Require(bool condition) {
    if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    testing::FakeWorld w;
    w.StartedUp();
    w.run.g.DestinationDir = "D:\\APP\\";
    w.files.readyDrives = {"C:", "D:"};
    w.files.existingDirs = {"C:\\", "C:\\WORK\\", "D:\\", "D:\\APP\\"};
    w.system.environment = {{"TMP", "c:\\temp"}};
    w.toolkit.freeSpace = {{'C', 1000000}, {'D', 50000}};
    w.toolkit.allocUnits = {{'C', 4096}, {'D', 512}};
    w.FileLinesFrom(text, 8);
    DiskSpace space;
    if (w.Ends([&] {
            InitDiskSpace(w.run, space);
            CalcDiskSpace(w.run, "Files", space);
        }))
        return 0;  // refused, or a run-time error: the run has ended

    const size_t shown = w.dialogue.shown.size();
    const std::vector<FileLine> lines = ReadFileLines(w.run, "Files");
    const CopyPlan plan = PlanCopy(lines, space);
    Require(w.dialogue.shown.size() == shown);  // the second reading of an accepted list says nothing

    size_t next = 0;  // the next line a piece must be
    int64_t total = 0;
    bool everyFileOneFullLine = true;
    std::vector<int64_t> byDrive(space.Drives.size());
    for (const PlannedFile& file : plan.Files) {
        Require(!file.Pieces.empty());
        const FileLine* lastFull = nullptr;
        int fullLines = 0;
        for (size_t i = 0; i < file.Pieces.size(); ++i, ++next) {
            Require(next < lines.size());
            const CopyPiece& piece = file.Pieces[i];
            const FileLine& line = lines[next];
            Require(piece.Line == line.Number && line.Number == static_cast<int32_t>(next) + 1);
            Require(piece.Disk == line.Info.DiskNumber && piece.SourceName == line.Info.SourceName);
            Require(EqualNoCase(line.Info.DestName, file.DestName));
            // Only the last piece lacks the split marker.
            Require(line.Info.IsSplit == (i + 1 < file.Pieces.size()));
            if (!line.Info.DestDir.empty()) {
                lastFull = &line;
                ++fullLines;
            }
        }
        Require(lastFull != nullptr && lines[next - file.Pieces.size()].Info.DestDir.size() > 0);
        const FileLineInfo& info = lastFull->Info;
        Require(file.DestDir == info.DestDir && file.DestName == info.DestName);
        Require(file.FileSize == info.FileSize && file.Registration == info.Registration);
        Require(file.IsShared == info.IsShared && file.IsSystemFile == info.IsSystemFile);
        Require(file.RoundedSize == RoundToAllocUnit(space, file.FileSize, file.DestDir));
        Require(file.RoundedSize >= file.FileSize);
        everyFileOneFullLine = everyFileOneFullLine && fullLines == 1;
        byDrive[FindNoCase(space.Letters, file.DestDir.substr(0, 1))] += file.RoundedSize;
        total += file.RoundedSize;
    }
    Require(next == lines.size());
    Require(plan.TotalBytes == total);
    // Nothing is on disk yet: each drive needs what its files take, and the bar's whole is the
    // disk-space pass's total unless a piece was written as a full line.
    for (size_t i = 0; i < space.Drives.size(); ++i) Require(byDrive[i] == space.Drives[i].RequiredBytes);
    Require(everyFileOneFullLine ? total == space.TotalBytes : total <= space.TotalBytes);
    return 0;
}
