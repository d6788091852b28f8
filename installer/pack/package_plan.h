// What RWPACK makes of a description and a source folder: the files in install order with
// their facts, their places on the disks (pieces of a split file on several), and SETUP.LST.
#pragma once

#include "pack/description.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace rigwell::pack {

// What the system tells of a source file.
struct FileFacts {
    int64_t size = 0;
    // The last-write time, local, and as the system keeps it (100 ns since 1601, UTC).
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    uint64_t fileTime = 0;
    // The four parts of the version resource's file version; nothing when it has none.
    std::optional<std::array<uint16_t, 4>> version;
};

// The source folder as RWPACK reads it.
class SourceFolder {
public:
    virtual ~SourceFolder() = default;
    // The names of the files (not folders) in a folder of the source ("" is the source itself,
    // else a relative path with "\"); nothing when there is no such folder.
    virtual std::optional<std::vector<std::string>> FilesIn(const std::string& folder) = 0;
    virtual FileFacts Facts(const std::string& relative) = 0;
};

// One file to install, in the order of the list.
struct PackFile {
    const FileRule* rule = nullptr;
    std::string relative;  // in the source folder
    std::string destName;
    FileFacts facts;
};

// The files the rules name, in order: rule by rule, each rule's files by name. A file that an
// earlier rule took is not taken again. A rule that matches nothing, or a folder that is not
// there, is a fault.
std::vector<PackFile> CollectFiles(const Description& d, SourceFolder& source);

// One file of the package as it lies on a disk (or in the one folder): all of a source file,
// or a piece of it.
struct Placed {
    int disk = 1;
    std::string name;      // its name in the package
    std::string relative;  // in the source folder; "" for a file of the kit
    int64_t offset = 0;
    int64_t length = 0;
};

// A file of RWPACK's kit that goes on the first disk: the first stage, Rigwell and the rest.
struct KitFile {
    std::string name;
    int64_t size = 0;
};

struct PackagePlan {
    std::vector<Placed> placed;  // the package's files (the kit's first), without SETUP.LST
    std::string setupList;       // the text of SETUP.LST, lines ending in CR LF
    int disks = 1;
    bool onDisks = false;  // DISK1, DISK2, ... folders, else one folder
};

// Lays out the package and writes its SETUP.LST. With a disk size, the kit and SETUP.LST go
// on disk 1 and the files after them in order; a file too large for the space left is split
// over the next disks unless it may not be, and then starts a disk of its own.
PackagePlan PlanPackage(const Description& d, const std::vector<PackFile>& files, const std::vector<KitFile>& kit);

// The extension of a file name, without its dot ("" when none).
std::string FileExtension(const std::string& name);

// The date field of a file line: month/day/year and the time of day.
std::string LineDateText(const FileFacts& facts);

}  // namespace rigwell::pack
