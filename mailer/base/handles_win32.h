// The owners of the system's handles, as the mailer's Win32 side names them: those both
// programs share.
#pragma once

#include "common/handles_win32.h"

namespace postvane::win {

using namespace common;

}  // namespace postvane::win
