// Files and directories as the installer's logic needs them. Failures that the logic must
// see are run-time errors (53 for a missing file, otherwise the system's own).
#pragma once

#include <cstdint>
#include <string>

namespace rigwell {

class FileSystem {
public:
    virtual ~FileSystem() = default;
    // The path can be opened for reading as a file (a directory cannot). Never fails.
    virtual bool CanOpenForReading(const std::string& path) = 0;
    // A listing of the pattern, sub-directories included, returns at least one name. Never fails.
    virtual bool ListsAnyName(const std::string& pattern) = 0;
    // Creates or empties the file and opens it for writing; returns its file number.
    virtual int16_t OpenForOutput(const std::string& path) = 0;
    virtual void Close(int16_t fileNumber) = 0;
    virtual void Delete(const std::string& path) = 0;
    virtual std::string CurrentDirectory() = 0;
};

}  // namespace rigwell
