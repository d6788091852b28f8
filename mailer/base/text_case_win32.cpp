/*
 * Upper-cases its by-value copy in place, so the caller's string stays unchanged.
 */
#include "base/text_case_win32.h"

#include <windows.h>

namespace postvane {

std::string AnsiUpperCase(std::string text) {
    if (!text.empty()) CharUpperBuffA(text.data(), static_cast<DWORD>(text.size()));
    return text;
}

}  // namespace postvane
