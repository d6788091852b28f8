// Files and directories as the installer's logic needs them. Failures that the logic must
// see are run-time errors (53 for a missing file, otherwise the system's own).
#pragma once

#include "base/run_error.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace rigwell {

// A file's time stamp in local time.
struct LocalTime {
    int16_t Year = 0;
    int16_t Month = 0;
    int16_t Day = 0;
    int16_t Hour = 0;
    int16_t Minute = 0;
    int16_t Second = 0;
    auto operator<=>(const LocalTime&) const = default;
};

// The run-time error of a memory shortage.
inline constexpr int kErrOutOfMemory = 14;

class FileSystem {
public:
    virtual ~FileSystem() = default;
    // The path can be opened for reading as a file (a directory cannot). Never fails.
    virtual bool CanOpenForReading(const std::string& path) = 0;
    // The path names a file in its directory, whether or not it can be opened (another
    // program may hold it open); a directory is not a file. Never fails.
    virtual bool HasFileEntry(const std::string& path) = 0;
    // A listing of the pattern, sub-directories included, returns at least one name. Never fails.
    virtual bool ListsAnyName(const std::string& pattern) = 0;
    // The path names a directory that opens for listing its names. Never fails.
    virtual bool OpensAsDirectory(const std::string& path) = 0;
    // Lists the pattern (a drive such as "C:" or a path ending in "\" lists all its names):
    // an error when the listing cannot be made; one that finds nothing is none.
    virtual void List(const std::string& pattern) = 0;
    // Creates or empties the file and opens it for writing; returns its file number.
    virtual int16_t OpenForOutput(const std::string& path) = 0;
    // Creates an empty file where there is none; a file already there is an error, and is
    // left as it was.
    virtual void CreateNew(const std::string& path) = 0;
    // Opens an existing file for reading; returns its file number.
    virtual int16_t OpenForInput(const std::string& path) = 0;
    // The next text line of a file open for reading, without its line end (CR LF, CR or LF);
    // false at the end of the file.
    virtual bool ReadLine(int16_t fileNumber, std::string& line) = 0;
    // Fills `block` (its size is the count) from where the file stands. A failed read leaves
    // the place where it was; a block that memory cannot hold is error 14.
    virtual void Read(int16_t fileNumber, std::string& block) = 0;
    // Writes the block where the file stands; a failed write leaves the file as it was.
    virtual void Write(int16_t fileNumber, const std::string& block) = 0;
    virtual void Close(int16_t fileNumber) = 0;
    // Closes every file still open.
    virtual void CloseAll() = 0;
    virtual void Rename(const std::string& from, const std::string& to) = 0;
    // The time of the file's last change; nothing when there is no such file (a missing name
    // is common and answered without an error).
    virtual std::optional<LocalTime> ModifiedTime(const std::string& path) = 0;
    virtual void Delete(const std::string& path) = 0;
    // A plain copy of the file, over the destination when that exists.
    virtual void Copy(const std::string& source, const std::string& destination) = 0;
    // The lines of a text file, each ended by CR LF, CR or LF (or the file's end).
    virtual std::vector<std::string> ReadLines(const std::string& path) = 0;
    virtual int64_t FileLength(const std::string& path) = 0;
    virtual void MakeDirectory(const std::string& path) = 0;
    // An empty directory.
    virtual void RemoveEmptyDir(const std::string& path) = 0;
    virtual void ClearReadOnly(const std::string& path) = 0;
    // The names of the files (not directories) that match a pattern such as "C:\A\VER*.TMP";
    // none when the directory cannot be listed. Never fails.
    virtual std::vector<std::string> FilesMatching(const std::string& pattern) = 0;
    // What the system still holds of the file in its cache goes to the disk.
    virtual void FlushToDisk(const std::string& path) = 0;
    virtual std::string CurrentDirectory() = 0;
    // A drive alone ("D:") goes to that drive's own current directory.
    virtual void ChangeDirectory(const std::string& path) = 0;
    // The system's parse-only open: the full path the path names, or false when it cannot parse it.
    virtual bool ParsePath(const std::string& path, std::string& fullPath) = 0;
};

// A file of the file system open while its owner lives, with the path it was opened by; it is
// closed when the owner goes (a failure to close then is ignored). Empty when it holds none.
class OwnedFile {
public:
    OwnedFile() = default;
    OwnedFile(FileSystem& files, int16_t number, std::string path)
        : files_(&files), number_(number), path_(std::move(path)) {}
    OwnedFile(OwnedFile&& other) noexcept
        : files_(other.files_), number_(std::exchange(other.number_, 0)), path_(std::move(other.path_)) {}
    OwnedFile& operator=(OwnedFile&& other) noexcept {
        if (this != &other) {
            Release();
            files_ = other.files_;
            number_ = std::exchange(other.number_, 0);
            path_ = std::move(other.path_);
        }
        return *this;
    }
    OwnedFile(const OwnedFile&) = delete;
    OwnedFile& operator=(const OwnedFile&) = delete;
    ~OwnedFile() { Release(); }

    explicit operator bool() const { return number_ != 0; }
    int16_t Number() const { return number_; }
    const std::string& Path() const { return path_; }
    // Closes it now; a failure is a run-time error, and the file counts as closed.
    void Close() {
        if (number_ != 0) files_->Close(std::exchange(number_, 0));
    }

private:
    void Release() { IgnoreErrors([&] { Close(); }); }

    FileSystem* files_ = nullptr;
    int16_t number_ = 0;
    std::string path_;
};

}  // namespace rigwell
