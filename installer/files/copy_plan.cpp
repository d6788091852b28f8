#include "files/copy_plan.h"

#include "base/run_error.h"

#include <sstream>

namespace rigwell {

CopyPlan PlanCopy(const std::vector<FileLine>& lines, const DiskSpace& space) {
    CopyPlan plan;
    // The file whose further pieces the next lines are.
    bool open = false;
    for (const FileLine& line : lines) {
        const FileLineInfo& info = line.Info;
        if (!open) plan.Files.emplace_back();
        PlannedFile& file = plan.Files.back();
        file.Pieces.push_back({line.Number, info.DiskNumber, info.SourceName});
        if (!info.DestDir.empty()) {
            file.DestDir = info.DestDir;
            file.DestName = info.DestName;
            file.Registration = info.Registration;
            file.IsShared = info.IsShared;
            file.IsSystemFile = info.IsSystemFile;
            file.FileDate = info.FileDate;
            // A line without a version leaves the other parts as the line before had them.
            file.Version = PartsOf(info.Version);
            if (file.Version.Major == kNoVersion) file.Version = {kNoVersion, 0, 0, 0};
            file.FileSize = info.FileSize;
            file.RoundedSize = 0;
            IgnoreErrors([&] { file.RoundedSize = RoundToAllocUnit(space, info.FileSize, info.DestDir); });
        }
        open = info.IsSplit;
    }
    for (const PlannedFile& file : plan.Files) plan.TotalBytes += file.RoundedSize;
    return plan;
}

std::ostream& operator<<(std::ostream& out, const PlannedFile& file) {
    const VersionParts& v = file.Version;
    out << file.DestDir << file.DestName << "  " << file.FileSize << " bytes, " << file.RoundedSize << " rounded";
    if (v.Major != kNoVersion) out << ", version " << v.Major << "." << v.Minor << "." << v.Third << "." << v.Fourth;
    out << ", dated " << file.FileDate.Month << "/" << file.FileDate.Day << "/" << file.FileDate.Year;
    if (file.IsShared) out << ", shared";
    if (file.IsSystemFile) out << ", system file";
    if (!file.Registration.empty()) out << ", registered as " << file.Registration;
    for (const CopyPiece& piece : file.Pieces)
        out << "\n  line " << piece.Line << ": " << piece.SourceName << " from disk " << piece.Disk;
    return out;
}

std::ostream& operator<<(std::ostream& out, const CopyPlan& plan) {
    for (const PlannedFile& file : plan.Files) out << file << "\n";
    return out << plan.TotalBytes << " bytes in all";
}

std::string PlanText(const CopyPlan& plan) {
    std::ostringstream text;
    text << plan;
    return text.str();
}

const char* OutcomeName(FileOutcome outcome) {
    switch (outcome) {
    case FileOutcome::Installed: return "installed";
    case FileOutcome::UpToDate: return "up to date";
    case FileOutcome::Skipped: return "skipped";
    case FileOutcome::GivenUp: return "given up";
    }
    return "?";
}

std::ostream& operator<<(std::ostream& out, FileOutcome outcome) { return out << OutcomeName(outcome); }

}  // namespace rigwell
