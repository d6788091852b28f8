#include "files/versions.h"

#include "base/run_error.h"
#include "base/text.h"

#include <algorithm>
#include <optional>
#include <tuple>

namespace rigwell {

bool GetFileVersion(Run& run, const std::string& path, VersionInfo& version, bool remote) {
    if (remote) return ReadRemoteVersion(run, path, version);
    VersionLibrary& library = run.os.versions;
    uint32_t handle = 0;
    int32_t size = library.VersionInfoSize(path, handle);
    if (size <= 0) return false;
    std::vector<uint8_t> data(static_cast<size_t>(size));
    if (!library.ReadVersionInfo(path, handle, data)) return false;
    const void* block = nullptr;
    uint32_t length = 0;
    if (!library.QueryRootBlock(data, block, length)) return false;
    // The file says how long its record is; the record holds no more than its own size.
    auto count = static_cast<int32_t>(std::min<uint32_t>(length, sizeof version));
    run.os.toolkit.lmemcpy(&version, block, count);
    return true;
}

bool ReadRemoteVersion(Run& run, const std::string& path, VersionInfo& version) {
    // Only the major part is marked; the other parts keep what the caller had in them.
    VersionParts parts = PartsOf(version);
    parts.Major = kNoVersion;
    SetParts(version, parts);
    FileSystem& files = run.os.files;
    int16_t number = 0;
    bool found = false;
    try {
        number = files.OpenForInput(path);
        for (std::string line; !found && files.ReadLine(number, line);) {
            if (!EqualNoCase(line.substr(0, 8), "Version=")) continue;
            ParseVersionText(line.substr(8), version);
            parts = PartsOf(version);
            parts.Fourth = parts.Third;
            parts.Third = 0;
            SetParts(version, parts);
            found = true;
        }
    } catch (const RunError&) {
        found = false;
    }
    // The number is still 0 when the open itself failed, and then there is nothing to close.
    if (number) IgnoreErrors([&] { files.Close(number); });
    return found;
}

bool IsNewerVersion(const VersionInfo& a, const VersionInfo& b) {
    VersionParts x = PartsOf(a);
    VersionParts y = PartsOf(b);
    return std::tie(x.Major, x.Minor, x.Third, x.Fourth) > std::tie(y.Major, y.Minor, y.Third, y.Fourth);
}

bool IsUpToDate(Run& run, const std::string& sourceDir, const FileLineInfo& info) {
    std::string destination = info.DestDir + info.DestName;
    // The date first: with nothing of that name there the file is copied whatever the versions
    // would say, and none is read. A date that cannot be read leaves the versions to decide.
    LocalTime changed;
    bool dated = false;
    try {
        std::optional<LocalTime> time = run.os.files.ModifiedTime(destination);
        if (!time) return false;
        changed = *time;
        dated = true;
    } catch (const RunError&) {
    }
    // A remote registration file has no version resource: both sides are read by their "Version=" line.
    const bool remote = EqualNoCase(info.Registration, "$(REMOTE)");
    VersionInfo source = info.Version;
    bool sourceKnown =
        PartsOf(source).Major != kNoVersion || GetFileVersion(run, sourceDir + info.SourceName, source, remote);
    VersionInfo onDisk;
    if (GetFileVersion(run, destination, onDisk, remote))
        return sourceKnown && !IsNewerVersion(source, onDisk);
    if (sourceKnown || !dated) return false;
    // Neither has a version: by date, the line's at the start of its day.
    LocalTime lineDate{info.FileDate.Year, info.FileDate.Month, info.FileDate.Day, 0, 0, 0};
    return lineDate <= changed;
}

}  // namespace rigwell
