// The floor of the start-up benchmark: the least a program with a window does before it takes
// input. One class, one window of Postvane's size, shown and painted, then the messages. With a
// number on its command line it first gives the window that many plain elements (labels, edit
// boxes and buttons in turn), as many as Postvane's window has, to tell what they cost.
#include <windows.h>

#include <cstdlib>

namespace {

LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = Procedure;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    wc.lpszClassName = "PostvaneBenchFloor";
    RegisterClassA(&wc);
    HWND window = CreateWindowExA(0, wc.lpszClassName, "Floor", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN,
                                  CW_USEDEFAULT, CW_USEDEFAULT, 611, 432, nullptr, nullptr, instance, nullptr);
    const char* kinds[] = {"STATIC", "EDIT", "BUTTON"};
    for (int i = 0, n = std::atoi(commandLine); i < n; ++i)
        CreateWindowExA(0, kinds[i % 3], "Element", WS_CHILD | WS_VISIBLE, 10 + 200 * (i % 3), 10 + 22 * (i / 3), 180,
                        20, window, nullptr, instance, nullptr);
    ShowWindow(window, SW_SHOW);
    UpdateWindow(window);
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return 0;
}
