// The system's profile reader, which reads keys of initialization files such as SETUP.LST.
#pragma once

#include <string>

namespace rigwell {

class ProfileReader {
public:
    virtual ~ProfileReader() = default;
    // Fills `buffer` (its size is the buffer size) as the system routine does and returns
    // the count of characters it copied.
    virtual long GetString(const std::string& section, const std::string& key, const std::string& fallback,
                           std::string& buffer, const std::string& file) = 0;
};

}  // namespace rigwell
