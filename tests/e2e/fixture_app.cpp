// A tiny program for the driver's own tests.
//   e2e_fixture_app STYLE CAPTION TEXT   shows one message box and exits with the answer
//   e2e_fixture_app slow                 a window "Slow fixture" that takes its time:
//     kSlowText (posted)   after a while, its caption becomes "posted", then it posts itself
//                          kChained, which after a while makes the caption "chained"
//     the key K            starts three slow steps, each posted by the one before; the last
//                          shows a message box
//     kStartChild (posted) after a while posts itself kStartNow, which starts a copy of
//                          itself that ends at once
//   e2e_fixture_app texts                a window "Texts fixture" whose elements (ids from 1,
//     see kTexts) each show their text whole or cut off at the right or at the bottom
//   e2e_fixture_app exit                 ends at once
#include <windows.h>

#include <cstdlib>
#include <cstring>

namespace {

constexpr UINT kSlowText = WM_APP + 1;
constexpr UINT kChained = WM_APP + 2;
constexpr UINT kStartChild = WM_APP + 3;
constexpr UINT kStep = WM_APP + 4;  // wParam: the steps still to come
constexpr UINT kStartNow = WM_APP + 5;
constexpr DWORD kWhile = 400;

LRESULT CALLBACK SlowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case kSlowText:
        Sleep(kWhile);
        SetWindowTextA(hwnd, "posted");
        PostMessageA(hwnd, kChained, 0, 0);
        return 0;
    case kChained:
        Sleep(kWhile);
        SetWindowTextA(hwnd, "chained");
        return 0;
    case kStartChild:
        Sleep(kWhile);
        PostMessageA(hwnd, kStartNow, 0, 0);
        return 0;
    case kStartNow: {
        char self[MAX_PATH] = {};
        GetModuleFileNameA(nullptr, self, MAX_PATH);
        char line[MAX_PATH + 16];
        wsprintfA(line, "\"%s\" exit", self);
        STARTUPINFOA si{};
        si.cb = sizeof si;
        PROCESS_INFORMATION pi{};
        if (CreateProcessA(nullptr, line, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
            CloseHandle(pi.hThread);
            CloseHandle(pi.hProcess);
        }
        return 0;
    }
    case WM_KEYDOWN:
        if (wParam == 'K') PostMessageA(hwnd, kStep, 2, 0);
        return 0;
    case kStep:
        Sleep(kWhile);
        if (wParam > 0) PostMessageA(hwnd, kStep, wParam - 1, 0);
        else MessageBoxA(hwnd, "after K", "Slow fixture", MB_OK);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

int SlowWindow(HINSTANCE instance) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = SlowProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = "E2eSlowFixture";
    RegisterClassA(&wc);
    HWND hwnd = CreateWindowA("E2eSlowFixture", "Slow fixture", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200,
                              nullptr, nullptr, instance, nullptr);
    if (!hwnd) return 101;
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return 0;
}

// In id order: a label that fits, one cut off at the right and one at the bottom; a check box
// that fits and one cut off; a push button that fits and one cut off.
struct TextElement {
    const char* className;
    DWORD style;
    const char* text;
    int width, height;
};
constexpr TextElement kTexts[] = {
    {"STATIC", SS_LEFT, "Return Receipt", 200, 20},   {"STATIC", SS_LEFT, "Return Receipt", 60, 20},
    {"STATIC", SS_LEFT, "Return Receipt", 200, 7},    {"BUTTON", BS_AUTOCHECKBOX, " Return Receipt", 200, 17},
    {"BUTTON", BS_AUTOCHECKBOX, " Return Receipt", 70, 17}, {"BUTTON", BS_PUSHBUTTON, "&Conference", 120, 24},
    {"BUTTON", BS_PUSHBUTTON, "&Conference", 40, 24},
};

int TextsWindow(HINSTANCE instance) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = SlowProc;
    wc.hInstance = instance;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = "E2eTextsFixture";
    RegisterClassA(&wc);
    HWND hwnd = CreateWindowA("E2eTextsFixture", "Texts fixture", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 500,
                              400, nullptr, nullptr, instance, nullptr);
    if (!hwnd) return 101;
    int id = 1, y = 10;
    for (const auto& e : kTexts) {
        CreateWindowA(e.className, e.text, WS_CHILD | WS_VISIBLE | e.style, 10, y, e.width, e.height, hwnd,
                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(id++)), instance, nullptr);
        y += 40;
    }
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return 0;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    if (__argc == 2 && std::strcmp(__argv[1], "slow") == 0) return SlowWindow(instance);
    if (__argc == 2 && std::strcmp(__argv[1], "texts") == 0) return TextsWindow(instance);
    if (__argc == 2 && std::strcmp(__argv[1], "exit") == 0) return 0;
    if (__argc < 4) return 100;
    UINT style = static_cast<UINT>(std::strtoul(__argv[1], nullptr, 10));
    return MessageBoxA(nullptr, __argv[3], __argv[2], style);
}
