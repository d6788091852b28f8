// Files and directories as the installer's logic needs them. Failures that the logic must
// see are run-time errors (53 for a missing file, otherwise the system's own).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rigwell {

class FileSystem {
public:
    virtual ~FileSystem() = default;
    // The path can be opened for reading as a file (a directory cannot). Never fails.
    virtual bool CanOpenForReading(const std::string& path) = 0;
    // A listing of the pattern, sub-directories included, returns at least one name. Never fails.
    virtual bool ListsAnyName(const std::string& pattern) = 0;
    // Lists the pattern (a drive such as "C:" or a path ending in "\" lists all its names):
    // an error when the listing cannot be made; one that finds nothing is none.
    virtual void List(const std::string& pattern) = 0;
    // Creates or empties the file and opens it for writing; returns its file number.
    virtual int16_t OpenForOutput(const std::string& path) = 0;
    virtual void Close(int16_t fileNumber) = 0;
    virtual void Delete(const std::string& path) = 0;
    // A plain copy of the file, over the destination when that exists.
    virtual void Copy(const std::string& source, const std::string& destination) = 0;
    // The lines of a text file, each ended by CR LF, CR or LF (or the file's end).
    virtual std::vector<std::string> ReadLines(const std::string& path) = 0;
    virtual int64_t FileLength(const std::string& path) = 0;
    virtual void MakeDirectory(const std::string& path) = 0;
    virtual std::string CurrentDirectory() = 0;
    // A drive alone ("D:") goes to that drive's own current directory.
    virtual void ChangeDirectory(const std::string& path) = 0;
    // The system's parse-only open: the full path the path names, or false when it cannot parse it.
    virtual bool ParsePath(const std::string& path, std::string& fullPath) = 0;
};

}  // namespace rigwell
