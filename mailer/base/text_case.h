// Upper case as the system's ANSI code page has it. The platform supplies the conversion, so
// the logic that needs it takes it as a parameter.
#pragma once

#include <string>

namespace postvane {

using UpperCaseFn = std::string (*)(std::string text);

}  // namespace postvane
