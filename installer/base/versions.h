// VERSION.DLL as the installer uses it: a file's version resource, and the version-aware
// install call. A library or routine that cannot be called makes the call a run-time error.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rigwell {

// The install call's flag and result bits.
inline constexpr uint32_t kViffForceInstall = 1;
inline constexpr uint32_t kVifTempFile = 1;
inline constexpr uint32_t kVifMismatch = 2;
inline constexpr uint32_t kVifSrcOld = 4;
inline constexpr uint32_t kVifDiffLang = 8;
inline constexpr uint32_t kVifDiffCodePage = 16;
inline constexpr uint32_t kVifDiffType = 32;
inline constexpr uint32_t kVifWriteProt = 64;
inline constexpr uint32_t kVifFileInUse = 128;
inline constexpr uint32_t kVifOutOfSpace = 256;
inline constexpr uint32_t kVifAccessViolation = 512;
inline constexpr uint32_t kVifSharingViolation = 1024;
inline constexpr uint32_t kVifCannotCreate = 2048;
inline constexpr uint32_t kVifCannotDelete = 4096;
inline constexpr uint32_t kVifCannotRename = 8192;
inline constexpr uint32_t kVifOutOfMemory = 32768;
inline constexpr uint32_t kVifCannotReadSrc = 65536;
inline constexpr uint32_t kVifCannotReadDst = 131072;
inline constexpr uint32_t kVifBuffTooSmall = 262144;

class VersionLibrary {
public:
    virtual ~VersionLibrary() = default;
    // GetFileVersionInfoSizeA: the size of the file's version information; 0 or less when it has none.
    virtual int32_t VersionInfoSize(const std::string& path, uint32_t& handle) = 0;
    // GetFileVersionInfoA into `data` (its size is the size given): false when it fails.
    virtual bool ReadVersionInfo(const std::string& path, uint32_t handle, std::vector<uint8_t>& data) = 0;
    // VerQueryValueA of the root block "\": where it lies in `data` and its length; false when none.
    virtual bool QueryRootBlock(const std::vector<uint8_t>& data, const void*& block, uint32_t& length) = 0;
    // VerInstallFileA without a current directory. `tempName` is the buffer (its size is the
    // buffer's) that receives the name of a temporary copy left in the destination directory;
    // `tempLength` goes in and comes back as the system routine has it.
    virtual uint32_t InstallFile(uint32_t flags, const std::string& sourceName, const std::string& destName,
                                    const std::string& sourceDir, const std::string& destDir, std::string& tempName,
                                    uint32_t& tempLength) = 0;
};

}  // namespace rigwell
