#include "base/drive_checks.h"

#include "base/messages.h"
#include "base/paths.h"
#include "base/run_error.h"
#include "base/text.h"

namespace rigwell {

namespace {

constexpr int kErrBadFileName = 52;

// What a failed listing of the path's drive or share says, with the error's own text first.
std::string NotReadyMessage(Run& run, const std::string& path, bool network, const std::string& error) {
    Globals& g = run.g;
    if (network)
        return error + g.LF2 + LoadResText(run, kTextCannotReadNetworkPath, {"|1", path}) + g.LF2 +
               LoadResText(run, kTextVerifyNetworkPath);
    return error + g.LF2 + LoadResText(run, kTextCannotReadDrive) + path + g.LF2 +
           LoadResText(run, kTextVerifyDriveDoor);
}

// The refusal of a directory: what the check found first (or nothing), the path as it was
// given, and how to type one.
void RefuseDirectory(Run& run, const std::string& prefix, const std::string& path) {
    Globals& g = run.g;
    std::string message = prefix + LoadResText(run, kTextTheSpecifiedDir) + g.LF2 + path + g.LF2 +
                          LoadResText(run, kTextInvalidDirHint);
    SetupMessage(run, message, kIconExclamation, LoadResText(run, kTextInvalidDirName));
}

}  // namespace

bool IsDriveReady(Run& run, const std::string& path, const std::string& title) {
    SetBusyPointer(run, kPointerHourglass);
    bool ready = false;
    for (;;) {
        bool network = IsUncPath(path);
        try {
            if (network) {
                std::optional<std::string> share = UncShareOf(path);
                if (!share) throw RunError(kErrBadFileName, "Bad file name or number");
                run.os.files.List(*share + "\\");
            } else {
                run.os.files.List(path.substr(0, 2));
            }
            ready = true;
            break;
        } catch (const RunError& e) {
            int16_t answer = kAnswerCancel;
            IgnoreErrors([&] {
                answer = SetupMessage(run, NotReadyMessage(run, path, network, e.what()),
                                      kIconExclamation + kStyleRetryCancel, title);
            });
            // Anything but Retry, a box that could not be shown too, gives up.
            if (answer != kAnswerRetry) break;
        }
    }
    SetBusyPointer(run, kPointerDefault);
    return ready;
}

std::string ValidateDirPath(Run& run, const std::string& path, bool checkExistence, bool showMessage) {
    Globals& g = run.g;
    FileSystem& files = run.os.files;
    std::string prefix;
    std::string w = path;
    auto acceptable = [&] {
        if (FileExists(run, path)) return false;
        if (w.size() < 3 || w.find('\\', 2) == std::string::npos) return false;
        // A drive root keeps its backslash: "C:" alone would name the drive's current directory.
        bool root = w.size() == 3 && w[1] == ':';
        if (w.back() == '\\' && !root) w.pop_back();
        std::string full;
        bool parsed = false;
        IgnoreErrors([&] { parsed = files.ParsePath(w, full); });
        if (!parsed) {
            bool changed = IgnoreErrors([&] { files.ChangeDirectory(w); });
            WithBackslash(w);
            return changed || IgnoreErrors([&] { files.ChangeDirectory(w); });
        }
        w = CutAtNull(full);
        if (!IsDriveReady(run, w, g.AppTitle)) return false;
        WithBackslash(w);
        if (checkExistence && !IgnoreErrors([&] { files.List(w + "*.*"); })) {
            prefix = LoadResText(run, kTextDirMissing) + g.LF2;
            return false;
        }
        return true;
    };
    if (acceptable()) return w;
    if (showMessage) RefuseDirectory(run, prefix, path);
    return "";
}

bool DestinationFits(Run& run, const std::string& directory) {
    if (directory.size() <= kLongestDestination) return true;
    RefuseDirectory(run, "", directory);
    return false;
}

bool DestOutsideSource(Run& run, const std::string& directory) {
    Globals& g = run.g;
    // Up to and including the backslash that ends the first directory level, or all of it.
    auto firstLevel = [](const std::string& dir) {
        size_t end = dir.find('\\', 3);
        return dir.substr(0, end == std::string::npos ? dir.size() : end + 1);
    };
    if (!EqualNoCase(firstLevel(directory), firstLevel(g.SourceDir))) return true;
    PlainMessage(run,
                 LoadResText(run, kTextTheSpecifiedDir) + g.LF + directory + g.LF + LoadResText(run, kTextInSourceDir),
                 kIconExclamation, g.AppTitle);
    return false;
}

}  // namespace rigwell
