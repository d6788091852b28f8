// The system's headers, for the installer's Win32 side.
#pragma once

#include <windows.h>

// The setup-toolkit library has a routine of this name; the system's macro for its own
// would rename it.
#undef GetLongPathName
