// Upper case in the system's ANSI code page.
#pragma once

#include <string>

namespace postvane {

std::string AnsiUpperCase(std::string text);

}  // namespace postvane
