// The system's error codes as run-time errors.
#pragma once

#include "base/run_error.h"

namespace postvane {

// A run-time error with the system's code and the system's own text for it, such as
// "Access is denied.".
RunError SystemError(unsigned long code);

}  // namespace postvane
