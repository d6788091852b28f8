// Starting another program: the one place that calls CreateProcess.
#pragma once

#include "base/handles_win32.h"

#include <string>

namespace postvane {

struct StartedProcess {
    win::KernelHandle process;  // open for waiting on and for asking its state
    unsigned long id = 0;
};

// Starts the command line with its window in this style (SW_...). `program`, when given, is
// the program to run, so the command line's first word cannot name another. Throws RunError
// when the program cannot be started.
StartedProcess StartProcess(const std::string& commandLine, int windowStyle, const std::string& program = "");

}  // namespace postvane
