#include "core/run_and_wait_win32.h"

#include "base/processes_win32.h"
#include "base/window_win32.h"

#include <optional>

namespace postvane {

unsigned long RunAndWait(const std::string& commandLine, int windowStyle, const std::string& program) {
    StartedProcess started = StartProcess(commandLine, windowStyle, program);
    WaitHandlingMessages(started.process.get());
    return started.id;
}

void WaitHandlingMessages(HANDLE object) {
    // A quit request is kept for the loop that called us, also when a failure ends the wait.
    struct KeptQuit {
        std::optional<WPARAM> code;
        ~KeptQuit() {
            if (code) PostQuitMessage(static_cast<int>(*code));
        }
    } quit;
    // Wake for the object or for any message, and handle every message waiting before
    // sleeping again.
    for (;;) {
        DWORD woke = MsgWaitForMultipleObjectsEx(1, &object, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        if (woke != WAIT_OBJECT_0 + 1) break;  // signalled (or abandoned), or the wait itself failed
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                quit.code = message.wParam;
                continue;
            }
            TranslateMessage(&message);
            DispatchMessageA(&message);
            win::RaiseKeptFailure();
        }
    }
}

}  // namespace postvane
