#include "core/run_and_wait_win32.h"

#include "core/run_error.h"

#include <windows.h>

#include <optional>

namespace postvane {

unsigned long RunAndWait(const std::string& commandLine, int windowStyle, const std::string& program) {
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = static_cast<WORD>(windowStyle);
    PROCESS_INFORMATION process{};
    std::string line = commandLine;  // CreateProcessA may write into it
    const char* application = program.empty() ? nullptr : program.c_str();
    if (!CreateProcessA(application, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
        DWORD error = GetLastError();
        throw RunError(static_cast<long>(error), "cannot start " + commandLine);
    }
    CloseHandle(process.hThread);

    // Wake for the process's end or for any message, and handle every message waiting before
    // sleeping again. A quit request is kept for the loop that called us.
    std::optional<WPARAM> quit;
    for (;;) {
        DWORD woke = MsgWaitForMultipleObjectsEx(1, &process.hProcess, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        if (woke != WAIT_OBJECT_0 + 1) break;  // ended, or the wait itself failed
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                quit = message.wParam;
                continue;
            }
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
    }
    CloseHandle(process.hProcess);
    if (quit) PostQuitMessage(static_cast<int>(*quit));
    return process.dwProcessId;
}

}  // namespace postvane
