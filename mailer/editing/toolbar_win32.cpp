#include "editing/toolbar_win32.h"

#include "core/commands.h"

#include <string>

namespace postvane {

namespace {

constexpr char kPictureClass[] = "PostvanePicture";
constexpr char kStripClass[] = "PostvaneStrip";

struct ButtonPlace {
    const char* name;  // also the first part of its looks' names
    int id;
    int x;
};
constexpr ButtonPlace kButtons[] = {
    {"SU", ctl::kSU, 0}, {"SEC", ctl::kSEC, 44}, {"LIST", ctl::kLIST, 91}, {"ATT", ctl::kATT, 136}, {"Xbtn", ctl::kXbtn, 181},
};

HBRUSH StripBrush() {
    static HBRUSH grey = CreateSolidBrush(RGB(0xC0, 0xC0, 0xC0));
    return grey;
}

HBITMAP LoadLook(const char* button, const char* look) {
    std::string name = std::string(button) + look;
    return static_cast<HBITMAP>(LoadImageA(win::Instance(), name.c_str(), IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR));
}

}  // namespace

HWND PictureButton::Create(HWND parent, int id, int x, int y, const char* name) {
    RegisterWindowClass(kPictureClass, nullptr);
    looks_ = {LoadLook(name, "default"), LoadLook(name, "up"), LoadLook(name, "down")};
    shown_ = looks_.normal;
    HWND w = CreateWindowFor(kPictureClass, name, WS_CHILD | WS_VISIBLE, 0, x, y, ToolbarStrip::kButtonWidth,
                             ToolbarStrip::kButtonHeight, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)));
    return w;
}

void PictureButton::Show(HBITMAP look) {
    if (look == shown_) return;
    shown_ = look;
    InvalidateRect(hwnd(), nullptr, FALSE);
}

LRESULT PictureButton::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd(), &ps);
        RECT all;
        GetClientRect(hwnd(), &all);
        if (shown_) {
            HDC memory = CreateCompatibleDC(dc);
            HGDIOBJ old = SelectObject(memory, shown_);
            BitBlt(dc, 0, 0, all.right, all.bottom, memory, 0, 0, SRCCOPY);
            SelectObject(memory, old);
            DeleteDC(memory);
        } else {
            FillRect(dc, &all, GetSysColorBrush(COLOR_BTNFACE));
        }
        EndPaint(hwnd(), &ps);
        return 0;
    }
    case WM_ERASEBKGND:
        return 1;
    case WM_LBUTTONDOWN:
        pressed_ = true;
        SetCapture(hwnd());
        return 0;
    case WM_LBUTTONUP: {
        bool wasPressed = pressed_;
        pressed_ = false;
        ReleaseCapture();
        RECT all;
        GetClientRect(hwnd(), &all);
        POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        if (wasPressed && PtInRect(&all, at)) {
            UpdateWindow(hwnd());
            PostMessageA(GetAncestor(hwnd(), GA_ROOT), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwnd()), BN_CLICKED),
                         reinterpret_cast<LPARAM>(hwnd()));
        }
        return 0;
    }
    case WM_CAPTURECHANGED:
        pressed_ = false;
        return 0;
    case WM_NCDESTROY:
        for (HBITMAP b : {looks_.normal, looks_.up, looks_.down})
            if (b) DeleteObject(b);
        looks_ = {};
        break;
    }
    return Window::HandleMessage(message, wParam, lParam);
}

HWND ToolbarStrip::Create(HWND parent, int id, int x, int y, int width, int height) {
    RegisterWindowClass(kStripClass, StripBrush());
    HWND strip = CreateWindowFor(kStripClass, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, x, y, width, height,
                                 parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)));
    for (size_t i = 0; i < buttons_.size(); ++i) buttons_[i].Create(strip, kButtons[i].id, kButtons[i].x, 0, kButtons[i].name);
    // The logo: a 32x32 picture inside a thin border.
    cat_ = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE | WS_BORDER | SS_ICON | SS_CENTERIMAGE, 561, 2,
                           34, 34, strip, reinterpret_cast<HMENU>(static_cast<INT_PTR>(ctl::kCat)), win::Instance(),
                           nullptr);
    return strip;
}

void ToolbarStrip::ShowLogo(HICON picture) { SendMessageA(cat_, STM_SETICON, reinterpret_cast<WPARAM>(picture), 0); }

LRESULT ToolbarStrip::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CTLCOLORSTATIC) {
        SetBkColor(reinterpret_cast<HDC>(wParam), RGB(0xC0, 0xC0, 0xC0));
        return reinterpret_cast<LRESULT>(StripBrush());
    }
    return Window::HandleMessage(message, wParam, lParam);
}

}  // namespace postvane
