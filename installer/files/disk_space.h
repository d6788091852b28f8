// The space the files of a files section take on each drive, against each drive's free space,
// and frmDskSpace, shown when a drive is short.
#pragma once

#include "base/run.h"

#include <cstdint>
#include <string>
#include <vector>

namespace rigwell {

// What the disk-space pass learns: the drives that receive files (and the temporary
// directory's drive), with their space and one letter each in Letters, in the same order; the
// sizes of the files in whole allocation units; and where temporary files go.
struct DiskSpace {
    std::vector<DriveSpace> Drives;
    std::string Letters;
    // Sums of rounded sizes; a package may exceed what 32 bits hold.
    int64_t TotalBytes = 0;
    // Of the largest split file; kept from one pass to the next.
    int64_t LargestSplitSize = 0;
    // With a trailing backslash; "" when none is known.
    std::string TempDir;
};

// A fresh drive table holding the temporary-files drive, when TMP or TEMP names a ready one.
void InitDiskSpace(Run& run, DiskSpace& space);
// Adds up every file line of the section by drive. Any run-time error ends the run with its
// text and text 400.
void CalcDiskSpace(Run& run, const std::string& section, DiskSpace& space);
// True to go on copying; false when the user chose "&Change Drive". Settles TempDir.
bool CheckDiskSpace(Run& run, DiskSpace& space);

// The size rounded up to whole allocation units of the drive's entry (not rounded when the
// unit could not be read); an allocation unit of 0 is a division by zero, a drive without an
// entry error 9.
int64_t RoundToAllocUnit(const DiskSpace& space, int64_t size, const std::string& drive);
// Of the drive (a letter, "C:" or a path), or -1 after saying why not. The library's free
// space ends at 2 GB; a drive with more is measured by the system.
int64_t DriveFreeSpace(Run& run, const std::string& drive);
int32_t DriveAllocUnit(Run& run, const std::string& drive);

// Where frmDskSpace's rows and buttons go (twips).
struct DiskSpaceLayout {
    double rowHeight;
    std::vector<double> rowTops;
    double spaceHeight;  // of shpSpace
    double buttonTop;
    double formHeight;   // outer
    double lineX, lineY, lineLength;
};
// A row for each drive of the table; `letters` holds the drives' letters in the same order.
std::vector<DiskSpaceRow> DiskSpaceRows(const std::vector<DriveSpace>& drives, const std::string& letters);
// `templateTop` and `templateHeight` are lblDisk(0)'s; `innerWidth` the form's.
DiskSpaceLayout ArrangeDiskSpace(size_t rows, double templateTop, double templateHeight, double spaceTop,
                                 double buttonHeight, double innerWidth);
// Bytes as whole kilobytes: "12 K".
std::string Kilobytes(int64_t bytes);

// The dialog's ways out: "&Install Now", "&Change Drive", and "E&xit Setup" or a close by the user.
void DiskSpaceInstall(Run& run, DiskSpaceChoice& choice);
void DiskSpaceChangeDrive(Run& run, DiskSpaceChoice& choice);
void DiskSpaceExit(Run& run);

}  // namespace rigwell
