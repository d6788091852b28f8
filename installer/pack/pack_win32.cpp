#include "pack/pack_win32.h"

#include "base/text.h"
#include "files/bundle.h"
#include "files/version_library_win32.h"

#include <windows.h>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

// GCC 12 warns falsely about joined strings at -O3 (its bug 105329).
#pragma GCC diagnostic ignored "-Wrestrict"

namespace rigwell::pack {

namespace {

// The names of the kit's files in a package, and the first stage first.
const char* const kKit[] = {"SETUP.EXE", "Rigwell.exe", "RWKIT32.DLL", "RWUNINST.EXE"};

std::string SystemText(DWORD error) {
    char* text = nullptr;
    DWORD length = FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                      FORMAT_MESSAGE_IGNORE_INSERTS,
                                  nullptr, error, 0, reinterpret_cast<char*>(&text), 0, nullptr);
    std::string message = length ? std::string(text, length) : "system error " + std::to_string(error);
    if (text) LocalFree(text);
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == '.'))
        message.pop_back();
    return message;
}

[[noreturn]] void Fail(const std::string& file, const std::string& what) {
    throw PackError(file, 0, what + ": " + SystemText(GetLastError()));
}

std::string Join(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    return folder.back() == '\\' ? folder + name : folder + "\\" + name;
}

class File {
public:
    File(const std::string& path, bool write) : path_(path) {
        handle_ = CreateFileA(path.c_str(), write ? GENERIC_READ | GENERIC_WRITE : GENERIC_READ, FILE_SHARE_READ,
                              nullptr, write ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle_ == INVALID_HANDLE_VALUE) Fail(path, write ? "cannot be created" : "cannot be opened");
    }
    ~File() { CloseHandle(handle_); }
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    long Read(void* into, size_t count) {
        DWORD got = 0;
        if (!ReadFile(handle_, into, static_cast<DWORD>(count), &got, nullptr)) return -1;
        return static_cast<long>(got);
    }
    void Write(const void* bytes, size_t count) {
        DWORD put = 0;
        if (!WriteFile(handle_, bytes, static_cast<DWORD>(count), &put, nullptr) || put != count)
            Fail(path_, "cannot be written");
    }
    void Seek(int64_t offset) {
        LARGE_INTEGER to;
        to.QuadPart = offset;
        if (!SetFilePointerEx(handle_, to, nullptr, FILE_BEGIN)) Fail(path_, "cannot be read");
    }
    void SetTime(uint64_t fileTime) {
        FILETIME t{static_cast<DWORD>(fileTime), static_cast<DWORD>(fileTime >> 32)};
        SetFileTime(handle_, nullptr, nullptr, &t);
    }
    std::vector<uint8_t> All() {
        std::vector<uint8_t> bytes;
        uint8_t block[65536];
        for (long got; (got = Read(block, sizeof block)) > 0;) bytes.insert(bytes.end(), block, block + got);
        return bytes;
    }

private:
    std::string path_;
    HANDLE handle_;
};

uint64_t FileTimeOf(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return 0;
    return static_cast<uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32 | data.ftLastWriteTime.dwLowDateTime;
}

void RemoveTree(const std::string& folder) {
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(Join(folder, "*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            std::string name = found.cFileName;
            if (name == "." || name == "..") continue;
            std::string path = Join(folder, name);
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveTree(path);
            else
                DeleteFileA(path.c_str());
        } while (FindNextFileA(search, &found));
        FindClose(search);
    }
    RemoveDirectoryA(folder.c_str());
}

bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// Copies `length` bytes from `offset` of one file into a new file, with the source's time.
void CopyPiece(const std::string& from, int64_t offset, int64_t length, const std::string& to) {
    File in(from, false), out(to, true);
    in.Seek(offset);
    std::vector<uint8_t> block(1 << 20);
    for (int64_t left = length; left > 0;) {
        long got = in.Read(block.data(), static_cast<size_t>(std::min<int64_t>(left, block.size())));
        if (got <= 0) Fail(from, "cannot be read");
        out.Write(block.data(), static_cast<size_t>(got));
        left -= got;
    }
    out.SetTime(FileTimeOf(from));
}

std::string SourceOf(const Placed& p, const std::string& source, const std::string& kitFolder) {
    return p.relative.empty() ? Join(kitFolder, p.name) : Join(source, p.relative);
}

void WriteFolders(const PackagePlan& plan, const std::string& source, const std::string& kitFolder,
                  const std::string& partial) {
    auto diskFolder = [&](int disk) {
        return plan.onDisks ? Join(partial, "DISK" + std::to_string(disk)) : partial;
    };
    if (!CreateDirectoryA(partial.c_str(), nullptr)) Fail(partial, "cannot be created");
    for (int disk = 1; plan.onDisks && disk <= plan.disks; ++disk)
        if (!CreateDirectoryA(diskFolder(disk).c_str(), nullptr)) Fail(diskFolder(disk), "cannot be created");
    File list(Join(diskFolder(1), "SETUP.LST"), true);
    list.Write(plan.setupList.data(), plan.setupList.size());
    for (const Placed& p : plan.placed)
        CopyPiece(SourceOf(p, source, kitFolder), p.offset, p.length, Join(diskFolder(p.disk), p.name));
}

// A file that goes into the one-file setup.
struct Job {
    std::string name;
    std::string from;
    uint64_t time = 0;
    int64_t size = 0;
};

// Files up to this size are compressed in memory, several at once; larger ones by the writer.
constexpr int64_t kInMemory = 64 << 20;

// Compresses the jobs on every processor, a few ahead of the writer, which takes them in order.
class Compressor {
public:
    explicit Compressor(const std::vector<Job>& jobs) : jobs_(jobs), results_(jobs.size()), done_(jobs.size()) {
        unsigned n = std::max(1u, std::thread::hardware_concurrency());
        ahead_ = 2 * n;
        for (unsigned i = 0; i < n; ++i) workers_.emplace_back([this] { Work(); });
    }
    ~Compressor() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        changed_.notify_all();
        for (std::thread& t : workers_) t.join();
    }
    Compressor(const Compressor&) = delete;
    Compressor& operator=(const Compressor&) = delete;

    // Job i compressed; nothing for a file too large to be compressed in memory.
    std::optional<CompressedFile> Take(size_t i) {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [&] { return done_[i] != 0; });
        taken_ = i + 1;
        changed_.notify_all();
        return std::move(results_[i]);
    }

private:
    void Work() {
        for (;;) {
            size_t i = 0;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                changed_.wait(lock, [&] { return stop_ || next_ >= jobs_.size() || next_ < taken_ + ahead_; });
                if (stop_ || next_ >= jobs_.size()) return;
                i = next_++;
            }
            std::optional<CompressedFile> result;
            if (jobs_[i].size <= kInMemory) {
                try {
                    File in(jobs_[i].from, false);
                    result = Compress([&](void* into, size_t count) { return in.Read(into, count); }, kBundleLevel);
                } catch (const PackError&) {
                    result = CompressedFile{};  // not whole: the writer reports it
                }
            }
            {
                std::lock_guard<std::mutex> lock(mutex_);
                results_[i] = std::move(result);
                done_[i] = 1;
            }
            changed_.notify_all();
        }
    }

    const std::vector<Job>& jobs_;
    std::vector<std::optional<CompressedFile>> results_;
    std::vector<char> done_;
    std::vector<std::thread> workers_;
    std::mutex mutex_;
    std::condition_variable changed_;
    size_t next_ = 0, taken_ = 0, ahead_ = 2;
    bool stop_ = false;
};

void WriteOneFile(const PackagePlan& plan, const std::string& source, const std::string& kitFolder,
                  const std::string& partial) {
    const std::string stubPath = Join(kitFolder, kKit[0]);
    std::vector<uint8_t> stub = File(stubPath, false).All();
    File out(partial, true);
    BundleWriter writer;
    auto sink = [&](const void* bytes, size_t count) {
        out.Write(bytes, count);
        return true;
    };
    if (!writer.Begin(std::move(stub), sink))
        throw PackError(stubPath, 0, "is not a first stage that can carry a package");
    size_t at = 0;
    if (!writer.Add("SETUP.LST", FileTimeOf(stubPath), [&](void* into, size_t count) {
            size_t n = std::min(count, plan.setupList.size() - at);
            std::memcpy(into, plan.setupList.data() + at, n);
            at += n;
            return static_cast<long>(n);
        }, kBundleLevel))
        Fail(partial, "cannot be written");
    std::vector<Job> jobs;
    for (const Placed& p : plan.placed) {
        if (p.relative.empty() && EqualNoCase(p.name, kKit[0])) continue;  // the stub itself
        std::string from = SourceOf(p, source, kitFolder);
        jobs.push_back({p.name, from, FileTimeOf(from), p.length});
    }
    Compressor compressor(jobs);
    for (size_t i = 0; i < jobs.size(); ++i) {
        const Job& job = jobs[i];
        std::optional<CompressedFile> compressed = compressor.Take(i);
        bool added = false;
        if (compressed) {
            added = writer.AddCompressed(job.name, job.time, *compressed);
        } else {
            File in(job.from, false);
            added = writer.Add(job.name, job.time, [&](void* into, size_t count) { return in.Read(into, count); },
                               kBundleLevel);
        }
        if (!added) throw PackError(job.from, 0, "cannot be read");
    }
    if (!writer.Finish([&](uint64_t offset, const void* bytes, size_t count) {
            out.Seek(static_cast<int64_t>(offset));
            out.Write(bytes, count);
            return true;
        }))
        Fail(partial, "cannot be written");
}

}  // namespace

std::optional<std::vector<std::string>> Win32SourceFolder::FilesIn(const std::string& folder) {
    std::string dir = Join(root_, folder);
    DWORD attributes = GetFileAttributesA(dir.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) return std::nullopt;
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(Join(dir, "*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(found.cFileName);
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return names;
}

FileFacts Win32SourceFolder::Facts(const std::string& relative) {
    const std::string path = Join(root_, relative);
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) Fail(path, "cannot be read");
    FileFacts facts;
    facts.size = static_cast<int64_t>(static_cast<uint64_t>(data.nFileSizeHigh) << 32 | data.nFileSizeLow);
    facts.fileTime = FileTimeOf(path);
    FILETIME local{};
    SYSTEMTIME t{};
    FileTimeToLocalFileTime(&data.ftLastWriteTime, &local);
    FileTimeToSystemTime(&local, &t);
    facts.year = t.wYear, facts.month = t.wMonth, facts.day = t.wDay;
    facts.hour = t.wHour, facts.minute = t.wMinute, facts.second = t.wSecond;

    // The version resource's fixed record, through the system's version calls.
    Win32Versions versions;
    uint32_t handle = 0;
    int32_t size = versions.VersionInfoSize(path, handle);
    std::vector<uint8_t> info(size > 0 ? static_cast<size_t>(size) : 0);
    const void* block = nullptr;
    uint32_t length = 0;
    if (size > 0 && versions.ReadVersionInfo(path, handle, info) && versions.QueryRootBlock(info, block, length) &&
        length >= sizeof(VS_FIXEDFILEINFO)) {
        VS_FIXEDFILEINFO fixed;
        std::memcpy(&fixed, block, sizeof fixed);
        facts.version = std::array<uint16_t, 4>{HIWORD(fixed.dwFileVersionMS), LOWORD(fixed.dwFileVersionMS),
                                                HIWORD(fixed.dwFileVersionLS), LOWORD(fixed.dwFileVersionLS)};
    }
    return facts;
}

std::vector<KitFile> ReadKit(const std::string& kitFolder) {
    std::vector<KitFile> kit;
    for (const char* name : kKit) {
        const std::string path = Join(kitFolder, name);
        WIN32_FILE_ATTRIBUTE_DATA data{};
        if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data))
            throw PackError(path, 0, "is missing: RWPACK puts it into every package, from its own folder");
        kit.push_back({name, static_cast<int64_t>(static_cast<uint64_t>(data.nFileSizeHigh) << 32 | data.nFileSizeLow)});
    }
    return kit;
}

std::string FullPath(const std::string& path) {
    char full[MAX_PATH * 4] = {};
    DWORD length = GetFullPathNameA(path.c_str(), sizeof full, full, nullptr);
    std::string result = length > 0 && length < sizeof full ? std::string(full, length) : path;
    while (result.size() > 3 && result.back() == '\\') result.pop_back();
    return result;
}

void WritePackage(const PackagePlan& plan, const std::string& source, const std::string& kitFolder,
                  const std::string& out, bool oneFile) {
    const std::string partial = out + ".partial";
    const std::string old = out + ".old";
    // What an earlier failed run may have left.
    RemoveTree(partial);
    DeleteFileA(partial.c_str());
    try {
        if (oneFile)
            WriteOneFile(plan, source, kitFolder, partial);
        else
            WriteFolders(plan, source, kitFolder, partial);
    } catch (...) {
        RemoveTree(partial);
        DeleteFileA(partial.c_str());
        throw;
    }
    if (oneFile) {
        if (!MoveFileExA(partial.c_str(), out.c_str(), MOVEFILE_REPLACE_EXISTING)) {
            DeleteFileA(partial.c_str());
            Fail(out, "cannot be replaced");
        }
        return;
    }
    RemoveTree(old);
    if (Exists(out) && !MoveFileA(out.c_str(), old.c_str())) {
        RemoveTree(partial);
        Fail(out, "cannot be replaced");
    }
    if (!MoveFileA(partial.c_str(), out.c_str())) {
        MoveFileA(old.c_str(), out.c_str());
        RemoveTree(partial);
        Fail(out, "cannot be made");
    }
    RemoveTree(old);
}

}  // namespace rigwell::pack
