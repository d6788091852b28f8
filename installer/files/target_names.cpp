#include "files/target_names.h"

#include "base/text.h"

#include <cstring>

// GCC 12 warns falsely about joined strings at -O3 (its bug 105329).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wrestrict"
#endif

namespace rigwell {

std::string TargetNameProblem(const std::string& name) {
    if (name.empty()) return "it is empty";
    if (name.size() > 255) return "it is longer than 255 characters";
    for (unsigned char c : name) {
        if (c < 32) return "it holds a control character";
        if (std::strchr("<>:\"/\\|?*", c)) return std::string("it holds the character ") + static_cast<char>(c);
    }
    if (name.back() == '.' || name.back() == ' ') return "it ends in a dot or a blank, which the file system drops";
    if (name.front() == ' ') return "it begins with a blank";
    std::string stem = name.substr(0, name.find('.'));
    stem = TrimTrailingBlanks(stem);
    static const char* const kDevices[] = {"CON", "PRN", "AUX", "NUL"};
    for (const char* device : kDevices)
        if (EqualNoCase(stem, device)) return "it is the name of a device";
    if (stem.size() == 4 && (EqualNoCase(stem.substr(0, 3), "COM") || EqualNoCase(stem.substr(0, 3), "LPT")) &&
        stem[3] >= '1' && stem[3] <= '9')
        return "it is the name of a device";
    return "";
}

}  // namespace rigwell
