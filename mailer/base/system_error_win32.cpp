#include "base/system_error_win32.h"

#include "common/system_text_win32.h"

namespace postvane {

RunError SystemError(unsigned long code) { return RunError(static_cast<long>(code), common::SystemText(code)); }

}  // namespace postvane
