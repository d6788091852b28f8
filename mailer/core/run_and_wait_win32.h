// Starting a program and waiting for it while the program's windows go on working.
#pragma once

#include "core/mail_dispatch.h"

#include <windows.h>

#include <string>

namespace postvane {

// Starts the command line with the window style (SW_...) and returns its process number once
// it has ended. Meanwhile every message of this thread is handled as it arrives; the wait itself
// takes no processor time. Throws RunError when the program cannot be started. `program`, when
// given, is the file started; otherwise the system finds it from the command line's first word.
unsigned long RunAndWait(const std::string& commandLine, int windowStyle = kShowNormal,
                         const std::string& program = "");

// Returns once `object` is signalled (a mutex: once this thread holds it), handling every
// message of this thread meanwhile. A quit request is kept for the loop that called us.
void WaitHandlingMessages(HANDLE object);

class Win32Runner : public ProcessRunner {
public:
    unsigned long RunAndWait(const std::string& commandLine, int windowStyle, const std::string& program) override {
        return postvane::RunAndWait(commandLine, windowStyle, program);
    }
};

}  // namespace postvane
