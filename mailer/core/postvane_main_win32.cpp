// Postvane's start: one instance only, the main window, the settings, then the messages.
#include "base/dialogue_win32.h"
#include "core/main_window_win32.h"
#include "core/run_and_wait_win32.h"
#include "settings/settings_store_win32.h"

#include <windows.h>

#include <string>

namespace {

// Cuts the running program's path before its last backslash: C:\Mail\Postvane.exe gives C:\Mail.
// No backslash is left at the end, so the caller puts one in front of the file name.
std::string ProgramFolder() {
    char path[MAX_PATH] = {};
    DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path, n);
    return folder.substr(0, folder.find_last_of('\\'));
}

int Run() {
    // Another instance holds the mutex for as long as it runs.
    postvane::win::KernelHandle running(CreateMutexA(nullptr, FALSE, "Local\\Postvane.Running"));
    // CreateMutexA also succeeds when the name already exists, so only the last error tells the
    // two cases apart. It has to be read before another system call can replace it.
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        MessageBoxA(nullptr, " Postvane is already running!", "Error", MB_ICONSTOP);
        return 0;
    }

    postvane::RegistrySettings store;
    postvane::MailerSettings settings;
    postvane::Win32Dialogue dialogue;
    postvane::Win32Runner runner;
    postvane::MainWindow window(store, settings, dialogue, runner);
    // The order counts: the dialogue's owner needs the created window's handle, and FinishStartup
    // may already show messages.
    return postvane::RunMainWindow(window, [&] {
        if (!window.Create()) return false;
        dialogue.SetOwner(window.hwnd());
        window.CentreOnScreen();
        window.SetHelpFile(ProgramFolder() + "\\Postvane.hlp");
        postvane::FinishStartup(store, settings, dialogue, window);
        return true;
    });
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) { return Run(); }
