// How the system started this program, from its own startup information: the flags and the
// show mode its starter asked for ("flags 1 show 3": STARTF_USESHOWWINDOW, SW_SHOWMAXIMIZED).
#pragma once

#include <windows.h>

#include <string>

inline std::string StartedAs() {
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    GetStartupInfoA(&startup);
    return "flags " + std::to_string(startup.dwFlags) + " show " + std::to_string(startup.wShowWindow);
}
