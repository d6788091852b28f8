// The space the files of a files section take on each drive, against each drive's free space,
// and frmDskSpace, shown when a drive is short.
#pragma once

#include "base/run.h"

#include <cstdint>
#include <string>
#include <vector>

namespace rigwell {

// A fresh drive table holding the temporary-files drive, when TMP or TEMP names a ready one.
void InitDiskSpace(Run& run);
// Adds up every file line of the section by drive. Any run-time error ends the run with its
// text and text 400.
void CalcDiskSpace(Run& run, const std::string& section);
// True to go on copying; false when the user chose "&Change Drive". Settles TempDir.
bool CheckDiskSpace(Run& run);

// The size rounded up to whole allocation units of the drive's entry (not rounded when the
// unit could not be read); an allocation unit of 0 is a division by zero.
int64_t RoundToAllocUnit(Run& run, int64_t size, const std::string& drive);
// Of the drive (a letter, "C:" or a path), or -1 after saying why not.
int32_t DriveFreeSpace(Run& run, const std::string& drive);
int32_t DriveAllocUnit(Run& run, const std::string& drive);

// frmDskSpace's texts and where its rows and buttons go (twips).
struct DiskSpaceRow {
    std::string drive;
    std::string required;
    std::string available;
    std::string needed;
};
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
void DiskSpaceInstall(Run& run);
void DiskSpaceChangeDrive(Run& run);
void DiskSpaceExit(Run& run);

}  // namespace rigwell
