// The system's own text for one of its error codes, for both programs' run-time errors.
#pragma once

#include <string>

namespace common {

// "Access is denied." for 5; "Error <code>" for a code the system has no text for.
std::string SystemText(unsigned long code);

}  // namespace common
