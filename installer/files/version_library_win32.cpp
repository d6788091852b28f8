#include "files/version_library_win32.h"

#include "base/win32.h"

namespace rigwell {

int32_t Win32Versions::VersionInfoSize(const std::string& path, uint32_t& handle) {
    DWORD zero = 0;
    auto size = static_cast<int32_t>(GetFileVersionInfoSizeA(path.c_str(), &zero));
    handle = zero;
    return size;
}

bool Win32Versions::ReadVersionInfo(const std::string& path, uint32_t handle, std::vector<uint8_t>& data) {
    // The vector's size is the limit given to the system, so the caller must have sized it from
    // VersionInfoSize.
    return GetFileVersionInfoA(path.c_str(), handle, static_cast<DWORD>(data.size()), data.data()) != 0;
}

bool Win32Versions::QueryRootBlock(const std::vector<uint8_t>& data, const void*& block, uint32_t& length) {
    void* found = nullptr;
    UINT size = 0;
    if (!VerQueryValueA(data.data(), "\\", &found, &size)) return false;
    // This points into data, so it holds only while that vector lives and is not resized.
    block = found;
    length = size;
    return true;
}

uint32_t Win32Versions::InstallFile(uint32_t flags, const std::string& sourceName, const std::string& destName,
                                       const std::string& sourceDir, const std::string& destDir,
                                       std::string& tempName, uint32_t& tempLength) {
    // Goes in as the room in tempName, which must already be that large, and comes back as the
    // length the system reports.
    UINT length = tempLength;
    // The system's declaration takes writable texts that it only reads.
    std::string source = sourceName, dest = destName, from = sourceDir, to = destDir;
    DWORD result = VerInstallFileA(flags, source.data(), dest.data(), from.data(), to.data(), nullptr, tempName.data(),
                                   &length);
    tempLength = length;
    return result;
}

}  // namespace rigwell
