// The system's profile reader, GetPrivateProfileStringA.
#pragma once

#include "base/profile.h"

namespace rigwell {

class Win32Profile : public ProfileReader {
public:
    long GetString(const std::string& section, const std::string& key, const std::string& fallback,
                   std::string& buffer, const std::string& file) override;
};

}  // namespace rigwell
