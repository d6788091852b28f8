// RWPACK's side of the system: the source folder read through the system (sizes, times and
// version resources), and the package written so that a failure leaves no output behind.
#pragma once

#include "pack/package_plan.h"

#include <string>
#include <vector>

namespace rigwell::pack {

class Win32SourceFolder : public SourceFolder {
public:
    explicit Win32SourceFolder(std::string root) : root_(std::move(root)) {}
    std::optional<std::vector<std::string>> FilesIn(const std::string& folder) override;
    FileFacts Facts(const std::string& relative) override;

private:
    std::string root_;
};

// The files of the kit that RWPACK puts beside SETUP.LST, found in `kitFolder`.
std::vector<KitFile> ReadKit(const std::string& kitFolder);

// Writes the package: into the folder `out` (DISK1, DISK2, ... in it with a disk size), or,
// with `oneFile`, as the one file `out`. What `out` held before is replaced only once the new
// package is complete. A failure is a PackError naming the file it concerns.
void WritePackage(const PackagePlan& plan, const std::string& source, const std::string& kitFolder,
                  const std::string& out, bool oneFile);

// The full path of a path, as the system makes it.
std::string FullPath(const std::string& path);

}  // namespace rigwell::pack
