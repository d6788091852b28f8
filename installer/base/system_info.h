// The system's directories, drives and environment. Each call that fills a buffer does it
// the way the system routine does (NUL-terminated, the rest undefined) and returns what that
// routine returns.
#pragma once

#include <cstdint>
#include <string>

namespace rigwell {

class SystemInfo {
public:
    virtual ~SystemInfo() = default;
    virtual long WindowsDirectory(std::string& buffer) = 0;
    virtual long SystemDirectory(std::string& buffer) = 0;
    virtual long ShortPathName(const std::string& path, std::string& buffer) = 0;
    // The system's drive type of a root such as "C:\" (3 = fixed disk).
    virtual int16_t DriveType(const std::string& root) = 0;
    // The environment variable's value, "" when it is not set.
    virtual std::string Environment(const std::string& name) = 0;
    // The user's Start-menu programs folder, without a trailing "\"; "" when unknown.
    virtual std::string ProgramsFolder() = 0;
    // The bytes free for this user on the drive of a root such as "C:\", however many; -1 when
    // they cannot be read.
    virtual int64_t FreeBytes(const std::string& root) = 0;
};

}  // namespace rigwell
