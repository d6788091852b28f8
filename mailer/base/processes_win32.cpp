#include "base/processes_win32.h"

#include "base/system_error_win32.h"

namespace postvane {

StartedProcess StartProcess(const std::string& commandLine, int windowStyle, const std::string& program) {
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = static_cast<WORD>(windowStyle);
    PROCESS_INFORMATION started{};
    std::string line = commandLine;  // CreateProcessA may write into it
    if (!CreateProcessA(program.empty() ? nullptr : program.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &startup, &started)) {
        DWORD code = GetLastError();
        throw RunError(static_cast<long>(code), "cannot start " + commandLine + ": " + SystemError(code).what());
    }
    win::KernelHandle thread(started.hThread);
    return {win::KernelHandle(started.hProcess), started.dwProcessId};
}

}  // namespace postvane
