#include "files/profile_win32.h"

#include "base/win32.h"

namespace rigwell {

long Win32Profile::GetString(const std::string& section, const std::string& key, const std::string& fallback,
                             std::string& buffer, const std::string& file) {
    // The buffer's current size is the limit passed, so the caller must size it first.
    return static_cast<long>(GetPrivateProfileStringA(section.c_str(), key.c_str(), fallback.c_str(), buffer.data(),
                                                      static_cast<DWORD>(buffer.size()), file.c_str()));
}

}  // namespace rigwell
