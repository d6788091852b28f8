// A tiny program for the driver's own tests: shows one message box and exits with the answer.
//   e2e_fixture_app STYLE CAPTION TEXT
#include <windows.h>

#include <cstdlib>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    if (__argc < 4) return 100;
    UINT style = static_cast<UINT>(std::strtoul(__argv[1], nullptr, 10));
    return MessageBoxA(nullptr, __argv[3], __argv[2], style);
}
