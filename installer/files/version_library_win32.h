// The system's VERSION.DLL.
#pragma once

#include "base/versions.h"

namespace rigwell {

// Implements VersionLibrary with the Windows version functions and keeps no state of its own.
// Whatever one call hands out, such as the handle or the data, the caller must carry to the next.
class Win32Versions : public VersionLibrary {
public:
    int32_t VersionInfoSize(const std::string& path, uint32_t& handle) override;
    bool ReadVersionInfo(const std::string& path, uint32_t handle, std::vector<uint8_t>& data) override;
    bool QueryRootBlock(const std::vector<uint8_t>& data, const void*& block, uint32_t& length) override;
    uint32_t InstallFile(uint32_t flags, const std::string& sourceName, const std::string& destName,
                            const std::string& sourceDir, const std::string& destDir, std::string& tempName,
                            uint32_t& tempLength) override;
};

}  // namespace rigwell
