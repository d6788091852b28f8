// wine-desktop-keeper.exe READY-FILE: keeps the Wine session's desktop in use from the session's
// start to its stop, so that Wine's desktop process (explorer.exe /desktop) never ends under a
// running program.
//
// Wine 8 closes a desktop one second after it finds no user but the desktop process, and it
// counts wrongly when a thread of the desktop process itself ends: with one other thread left
// on the desktop (a test alone, taking a snapshot), it closes the desktop under that thread.
// The desktop window stays, and with it the X id of the dead process's cursor-clip window,
// which every program started later reads; the first to hide a full-screen window (Rigwell's
// backdrop) unmaps that id, and when it names no window Xlib ends the program at once, exit
// code 0. Two threads here keep the count from ever reaching that point.
#include <windows.h>

#include <string>

namespace {

DWORD WINAPI Wait(void*) {
    Sleep(INFINITE);
    return 0;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR commandLine, int) {
    // Starts the desktop process if there is none, with this process's output (none) as its own.
    GetDesktopWindow();
    HANDLE second = CreateThread(nullptr, 0, Wait, nullptr, 0, nullptr);
    if (!second) return 1;
    std::string file = commandLine;
    if (file.size() >= 2 && file.front() == '"' && file.back() == '"') file = file.substr(1, file.size() - 2);
    HANDLE ready = CreateFileA(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (ready == INVALID_HANDLE_VALUE) return 2;
    CloseHandle(ready);
    Wait(nullptr);
    return 0;
}
