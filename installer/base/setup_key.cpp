#include "base/setup_key.h"

#include "base/paths.h"
#include "base/text.h"

namespace rigwell {

std::string ReadSetupKey(Run& run, const std::string& file, const std::string& section, const std::string& key) {
    constexpr size_t kValueBuffer = 255;
    std::string buffer(kValueBuffer, '\0');
    if (run.os.profile.GetString(section, key, "", buffer, file) <= 0) return "";
    return TrimTrailingBlanks(CutAtNull(buffer));
}

}  // namespace rigwell
