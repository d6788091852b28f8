#include "base/paths.h"

#include "base/run_error.h"
#include "base/text.h"

#include <algorithm>
#include <cmath>

namespace rigwell {

void WithBackslash(std::string& text) {
    std::string trimmed = TrimTrailingBlanks(text);
    if (trimmed.empty() || trimmed.back() != '\\') text = trimmed + "\\";
}

std::string CutAtNull(const std::string& text) { return text.substr(0, text.find('\0')); }

bool IsUncPath(const std::string& path) {
    return std::string_view("\\\\//\\").find(path.substr(0, 2)) != std::string_view::npos;
}

std::optional<std::string> UncShareOf(const std::string& path) {
    if (!IsUncPath(path)) return std::nullopt;
    size_t p = path.find('\\', 2);
    if (p == std::string::npos) return std::nullopt;
    return path.substr(0, path.find('\\', p + 1));
}

std::string FileNamePart(const std::string& path) {
    std::string rest = path;
    for (;;) {
        size_t cut = rest.find('\\');
        if (cut == std::string::npos) cut = rest.find(':');
        if (cut == std::string::npos) return rest;
        rest.erase(0, cut + 1);
    }
}

std::string FileExtensionOf(const std::string& path) {
    for (size_t i = path.size(); i-- > 0;) {
        if (path[i] == '.') return path.substr(i + 1);
        if (path[i] == '\\' || path[i] == '/') break;
    }
    return "";
}

std::string NextCommandToken(std::string& text, bool& failed) {
    text = TrimBlanks(text);
    std::string token;
    if (text.empty() || text[0] != '"') {
        size_t end = text.find_first_of(" -/\"");
        token = text.substr(0, end);
        text = end == std::string::npos ? std::string() : text.substr(end);
    } else {
        size_t close = text.find('"', 1);
        if (close == std::string::npos) {
            failed = true;
            return "";
        }
        token = text.substr(1, close - 1);
        text = text.substr(close + 1);
    }
    token = TrimBlanks(token);
    if (token.empty()) {
        failed = true;
        return "";
    }
    failed = false;
    text = TrimBlanks(text);
    return token;
}

namespace {

// A file's path less the one backslash it may end in.
std::string FilePathOf(const std::string& path) {
    return !path.empty() && path.back() == '\\' ? path.substr(0, path.size() - 1) : path;
}

}  // namespace

bool FileExists(Run& run, const std::string& path) { return run.os.files.CanOpenForReading(FilePathOf(path)); }

bool FileEntryExists(Run& run, const std::string& path) { return run.os.files.HasFileEntry(FilePathOf(path)); }

namespace {

// A full path of a directory below a drive's root or a share, none of its levels one the
// system would take away ("", ".", "..", blanks): such a directory always lists ".", while
// a root lists only what it holds.
bool IsBelowRoot(const std::string& dir) {
    size_t from = 0;
    if (std::optional<std::string> share = UncShareOf(dir))
        from = share->size() + 1;
    else if (dir.size() >= 3 && dir[1] == ':' && dir[2] == '\\')
        from = 3;
    else
        return false;
    if (from >= dir.size() || dir.find('/') != std::string::npos) return false;
    for (size_t at = from; at < dir.size();) {
        size_t end = std::min(dir.find('\\', at), dir.size());
        if (dir.substr(at, end - at).find_first_not_of(". ") == std::string::npos) return false;
        at = end + 1;
    }
    return true;
}

}  // namespace

bool DirHasEntries(Run& run, const std::string& directory) {
    std::string dir = directory;
    WithBackslash(dir);
    // Below a root the answer is whether the directory exists, and opening it tells that at a
    // cost that does not grow with the directory as a listing's does.
    if (IsBelowRoot(dir)) return run.os.files.OpensAsDirectory(dir);
    return run.os.files.ListsAnyName(dir + "*.*");
}

std::string ParentDirOf(Run& run, const std::string& path) {
    std::string p = path;
    std::replace(p.begin(), p.end(), '/', '\\');
    size_t n = p.size();
    size_t first = p.find('\\');
    if (first != std::string::npos && first == p.size() - 1) {
        if (n > 1) --n;
    } else {
        size_t last = p.rfind('\\');
        n = last == std::string::npos ? 0 : last + 1;
    }
    std::string result;
    if (n == 0) {
        IgnoreErrors([&] { result = run.os.files.CurrentDirectory(); });
    } else {
        result = p.substr(0, n);
        if (result.back() == ':') result += '\\';
    }
    if (!result.empty() && result.back() == '\\') result.pop_back();
    return result;
}

namespace {

constexpr int32_t kLongPathBuffer = 300;

}  // namespace

std::string LongPathOf(Run& run, const std::string& path) {
    std::string buffer(kLongPathBuffer, '\0');
    if (run.os.toolkit.GetLongPathName(path, buffer, kLongPathBuffer) == 0) throw RunError(kErrFileNotFound);
    return CutAtNull(buffer);
}

std::string ShortPathOf(Run& run, const std::string& path) {
    std::string buffer(kLongPathBuffer, '\0');
    if (run.os.system.ShortPathName(path, buffer) == 0) throw RunError(kErrFileNotFound);
    return CutAtNull(buffer);
}

namespace {

constexpr size_t kDirectoryBuffer = 255;

std::string DirectoryFrom(long count, const std::string& buffer) {
    if (count <= 0) return "";
    std::string dir = CutAtNull(buffer);
    WithBackslash(dir);
    return dir;
}

}  // namespace

std::string GetWindowsDir(Run& run) {
    std::string buffer(kDirectoryBuffer, '\0');
    long count = run.os.system.WindowsDirectory(buffer);
    return DirectoryFrom(count, buffer);
}

std::string GetSystemDir(Run& run) {
    std::string buffer(kDirectoryBuffer, '\0');
    long count = run.os.system.SystemDirectory(buffer);
    return DirectoryFrom(count, buffer);
}

int16_t DriveTypeOf(Run& run, int drive) {
    return run.os.system.DriveType(std::string(1, static_cast<char>('A' + drive)) + ":\\");
}

std::string FirstFixedDriveRoot(Run& run) {
    constexpr int16_t kFixedDisk = 3;
    for (int drive = 0; drive <= 24; ++drive)  // A to Y; Z is never tried
        if (DriveTypeOf(run, drive) == kFixedDisk) return std::string(1, static_cast<char>('A' + drive)) + ":\\";
    return "C:\\";
}

bool IsWindowsNT(Run& run) { return (run.os.toolkit.GetWinPlatform() & 1) != 0; }
bool IsWindows95(Run& run) { return (run.os.toolkit.GetWinPlatform() & 2) != 0; }
bool HasNewShell(Run& run) { return IsWindows95(run) || run.os.toolkit.fNTWithShell() != 0; }

void SetBusyPointer(Run& run, int16_t pointer) {
    if (pointer == kPointerHourglass) {
        if (run.busyCount < INT16_MAX) ++run.busyCount;
    } else if (pointer == kPointerDefault) {
        run.busyCount = static_cast<int16_t>(std::max(run.busyCount - 1, 0));
    } else {
        run.os.screen.SetMousePointer(pointer);
        return;
    }
    run.os.screen.SetMousePointer(run.busyCount > 0 ? kPointerHourglass : kPointerDefault);
}

void CenterForm(Run& run, Form form) {
    SetBusyPointer(run, kPointerHourglass);
    auto whole = [](double twips) { return static_cast<long long>(std::nearbyint(twips)); };
    Screen& screen = run.os.screen;
    FormBounds bounds = screen.Bounds(form);
    double top = static_cast<double>(whole(screen.Height() * 0.85) / 2 - whole(bounds.height) / 2);
    double left = static_cast<double>(whole(screen.Width()) / 2 - whole(bounds.width) / 2);
    screen.Move(form, left, top);
    SetBusyPointer(run, kPointerDefault);
}

}  // namespace rigwell
