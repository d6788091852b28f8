// The copy pass as data: one entry for each destination file of a files section, with its
// pieces, disks, shared flag, registration and sizes, made from the file lines and what the
// disk-space pass learned; and what became of each file when the plan was applied.
#pragma once

#include "files/disk_space.h"
#include "files/setup_list.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace rigwell {

// One file line's part of a file: the whole file, or one piece of a file split over disks.
struct CopyPiece {
    int32_t Line = 0;  // N of the key "File" + N
    int16_t Disk = 0;
    std::string SourceName;
    bool operator==(const CopyPiece&) const = default;
};

// One destination file. Its fields are those of its last full line: for a split file, the
// first line, unless a later piece is written as a full line too.
struct PlannedFile {
    std::vector<CopyPiece> Pieces;  // in the order of the lines; more than one for a split file
    std::string DestDir;            // full, ending in "\", as the line gives it
    std::string DestName;
    std::string Registration;
    bool IsShared = false;
    bool IsSystemFile = false;
    CalendarDate FileDate;
    VersionParts Version;  // the major part NoVersion when the line gives none
    int32_t FileSize = 0;
    // In whole allocation units of the destination's drive.
    int64_t RoundedSize = 0;

    bool IsSplit() const { return Pieces.size() > 1; }
    bool operator==(const PlannedFile&) const = default;
};

struct CopyPlan {
    std::vector<PlannedFile> Files;
    // The sum of the files' rounded sizes: what the copy bar measures.
    int64_t TotalBytes = 0;
    bool operator==(const CopyPlan&) const = default;
};

// The plan of the lines, read as one pass (ReadFileLines): a full line begins a file, and each
// line after one with the split marker is a further piece of that file. Sizes are rounded by
// the drive table of the disk-space pass; a drive it cannot round for is left unrounded (the
// disk-space pass has refused such a list already).
CopyPlan PlanCopy(const std::vector<FileLine>& lines, const DiskSpace& space);

// The plan, a file a line and its pieces below it, as a log or a failing test prints it.
std::string PlanText(const CopyPlan& plan);
std::ostream& operator<<(std::ostream& out, const CopyPlan& plan);
std::ostream& operator<<(std::ostream& out, const PlannedFile& file);

// What became of a file of the plan.
enum class FileOutcome {
    Installed,  // the install call put it in place
    UpToDate,   // the file on disk was as new, or newer: it stays, and counts as installed
    Skipped,    // not needed here: for another platform, or passed over after a namesake not installed
    GivenUp,    // not installed after a failure: a missing source, directory or piece, a copy error
};
const char* OutcomeName(FileOutcome outcome);
std::ostream& operator<<(std::ostream& out, FileOutcome outcome);

struct FileResult {
    std::string Path;  // where the file goes (the destination's long form once it exists)
    FileOutcome Outcome = FileOutcome::Installed;
    // Why it was not installed: what the user was told, or the failure with where it happened.
    std::string Cause;
    bool operator==(const FileResult&) const = default;
};

// What the copy pass yields for the steps after it.
struct CopiedFiles {
    // The installed or up-to-date files to register, in the order of the plan.
    std::vector<RegEntry> RegistrationList;
    InstalledPaths Installed;
    // A result for each file of the plan, in its order.
    std::vector<FileResult> Results;
    // The rounded sizes of the files installed or up to date: what the installation takes.
    int64_t InstalledBytes = 0;
};

}  // namespace rigwell
