#include "base/modal_window_win32.h"

#include <algorithm>

namespace postvane::win {

namespace {

// Without WS_CLIPCHILDREN: group boxes are transparent and need the window painted behind them.
constexpr DWORD kStyle = WS_POPUP | WS_CAPTION;
constexpr DWORD kExStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;

// Where a window of this outer size stands centred over `owner`, or on the screen without a
// visible owner, kept inside the screen.
POINT CentredOver(HWND owner, SIZE outer) {
    RECT area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    RECT over = area;
    if (owner && IsWindowVisible(owner)) GetWindowRect(owner, &over);
    LONG left = over.left + (over.right - over.left - outer.cx) / 2;
    LONG top = over.top + (over.bottom - over.top - outer.cy) / 2;
    left = std::clamp(left, area.left, std::max(area.left, area.right - outer.cx));
    top = std::clamp(top, area.top, std::max(area.top, area.bottom - outer.cy));
    return {left, top};
}

}  // namespace

bool ModalWindow::RunModal(HWND owner, const char* className, const char* caption, int clientWidth, int clientHeight) {
    RegisterWindowClass(className, GetSysColorBrush(COLOR_BTNFACE));
    SIZE outer = OuterSize(Scaled(clientWidth), Scaled(clientHeight), kStyle, kExStyle, false);
    POINT at = CentredOver(owner, outer);
    closed_ = false;
    if (!CreateWindowFor(className, caption, kStyle, kExStyle, at.x, at.y, outer.cx, outer.cy, owner)) {
        RaiseKeptFailure();
        return false;
    }
    // However the loop ends (a failure raised from it included), the owner is enabled before
    // this window goes, so that it is the one activated next.
    struct Ending {
        ModalWindow& window;
        HWND owner;
        bool enableOwner = false;
        ~Ending() {
            if (enableOwner) EnableWindow(owner, TRUE);
            if (window.hwnd()) DestroyWindow(window.hwnd());
        }
    } ending{*this, owner};
    boxes_.SetOwner(hwnd());
    OnOpen();

    ending.enableOwner = owner && IsWindowEnabled(owner);
    if (ending.enableOwner) EnableWindow(owner, FALSE);
    ShowWindow(hwnd(), SW_SHOW);
    SetFocus(FirstFocus());
    MSG message;
    while (!closed_ && hwnd()) {
        RaiseKeptFailure();
        BOOL got = GetMessageA(&message, nullptr, 0, 0);
        if (got <= 0) {
            if (got == 0) PostQuitMessage(static_cast<int>(message.wParam));
            break;
        }
        if (!IsDialogMessageA(hwnd(), &message)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
    }
    RaiseKeptFailure();
    return true;
}

LRESULT ModalWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        OnCommand(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam));
        return 0;
    case WM_CLOSE:
        OnCommand(IDCANCEL, BN_CLICKED, nullptr);
        return 0;
    case WM_ACTIVATE:
        // Back from a message box or a picker, the focus returns to the element that had it.
        if (LOWORD(wParam) == WA_INACTIVE) {
            HWND focus = GetFocus();
            if (focus && IsChild(hwnd(), focus)) lastFocus_ = focus;
        } else if (lastFocus_ && IsWindow(lastFocus_)) {
            SetFocus(lastFocus_);
            return 0;
        }
        break;
    }
    return Window::HandleMessage(message, wParam, lParam);
}

}  // namespace postvane::win
