/*
 * Draws the toolbar and turns mouse messages into look changes and commands. A button asks the
 * toolbar_looks functions what a mouse event changes and gives the list to its strip, since one
 * move can affect several buttons; the strip then calls Show on those named. A completed click is
 * posted to the top-level window. The strip's Create makes the buttons and gives them the pointer
 * back to it that their mouse handling needs.
 */
#include "editing/toolbar_win32.h"

#include "base/commands.h"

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
// The order must follow ToolbarButton, because entry i sets up button i and look changes name
// buttons by that index.
constexpr ButtonPlace kButtons[] = {
    {"SU", ctl::kSU, 0}, {"SEC", ctl::kSEC, 44}, {"LIST", ctl::kLIST, 91}, {"ATT", ctl::kATT, 136}, {"Xbtn", ctl::kXbtn, 181},
};

HBRUSH StripBrush() {
    // Static, so the brush stays valid for the window class and for the logo's background.
    static const win::Brush grey(CreateSolidBrush(RGB(0xC0, 0xC0, 0xC0)));
    return grey.get();
}

win::Bitmap LoadLook(const char* button, const char* look) {
    // "SU" and "up" give the resource name "SUup".
    std::string name = std::string(button) + look;
    return win::Bitmap(
        static_cast<HBITMAP>(LoadImageA(win::Instance(), name.c_str(), IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR)));
}

}  // namespace

HWND PictureButton::Create(ToolbarStrip& strip, int index, int id, int x, const char* name) {
    RegisterWindowClass(kPictureClass, nullptr);
    strip_ = &strip;
    index_ = index;
    // The order must match Look, whose values index this array.
    looks_ = {LoadLook(name, "default"), LoadLook(name, "up"), LoadLook(name, "down")};
    shown_ = looks_[static_cast<size_t>(Look::Default)].get();
    return CreateWindowFor(kPictureClass, name, WS_CHILD | WS_VISIBLE, 0, x, 0, ToolbarStrip::kButtonWidth,
                           ToolbarStrip::kButtonHeight, strip.hwnd(), reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)));
}

void PictureButton::Show(Look look) {
    HBITMAP picture = looks_[static_cast<size_t>(look)].get();
    // Moves repeat while the pointer hovers, so an unchanged picture is not painted again.
    if (picture == shown_) return;
    shown_ = picture;
    InvalidateRect(hwnd(), nullptr, FALSE);
}

bool PictureButton::Inside(LPARAM point) const {
    RECT all;
    GetClientRect(hwnd(), &all);
    // With the mouse captured the pointer can be left of or above the button. The cast keeps the
    // sign: a low word of 65531 becomes -5, not a point far to the right.
    POINT at{static_cast<short>(LOWORD(point)), static_cast<short>(HIWORD(point))};
    return PtInRect(&all, at) != 0;
}

LRESULT PictureButton::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd(), &ps);
        RECT all;
        GetClientRect(hwnd(), &all);
        if (shown_) {
            win::MemoryDc memory(CreateCompatibleDC(dc));
            win::Selection picture(memory.get(), shown_);
            BitBlt(dc, 0, 0, all.right, all.bottom, memory.get(), 0, 0, SRCCOPY);
        } else {
            FillRect(dc, &all, GetSysColorBrush(COLOR_BTNFACE));
        }
        EndPaint(hwnd(), &ps);
        return 0;
    }
    case WM_ERASEBKGND:
        // Claims the background is erased; WM_PAINT covers the whole client area, so erasing would
        // only flicker.
        return 1;
    case WM_LBUTTONDOWN:
        // The button keeps the mouse while it is held, so it hears the pointer leave and return.
        pressed_ = true;
        SetCapture(hwnd());
        strip_->Apply(LooksOnPress(index_));
        return 0;
    case WM_MOUSEMOVE:
        strip_->Apply(LooksOnMove(index_, (wParam & MK_LBUTTON) != 0, Inside(lParam)));
        return 0;
    case WM_LBUTTONUP: {
        // A press that began elsewhere leaves pressed_ false, so letting go here is no click. This
        // is read before ReleaseCapture, which sends WM_CAPTURECHANGED and so clears pressed_.
        bool clicked = pressed_ && Inside(lParam);
        pressed_ = false;
        ReleaseCapture();
        strip_->Apply(LooksOnRelease(index_));
        if (clicked) {
            // Paints the raised look now, before the posted command can keep the thread busy.
            UpdateWindow(hwnd());
            PostMessageA(GetAncestor(hwnd(), GA_ROOT), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwnd()), BN_CLICKED),
                         reinterpret_cast<LPARAM>(hwnd()));
        }
        return 0;
    }
    case WM_CAPTURECHANGED:
        // Losing the mouse to another window cancels the press, so a later release sends no
        // command.
        pressed_ = false;
        return 0;
    case WM_NCDESTROY:
        for (auto& look : looks_) look.Reset();
        // shown_ only borrows a handle from looks_, so it must not outlast the reset.
        shown_ = nullptr;
        break;
    }
    return Window::HandleMessage(message, wParam, lParam);
}

HWND ToolbarStrip::Create(HWND parent, int id, int x, int y, int width, int height) {
    RegisterWindowClass(kStripClass, StripBrush());
    HWND strip = CreateWindowFor(kStripClass, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, x, y, width, height,
                                 parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)));
    for (size_t i = 0; i < buttons_.size(); ++i)
        buttons_[i].Create(*this, static_cast<int>(i), kButtons[i].id, kButtons[i].x, kButtons[i].name);
    // The logo: a 32x32 picture inside a thin border.
    cat_ = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE | WS_BORDER | SS_ICON | SS_CENTERIMAGE, 561, 2,
                           34, 34, strip, reinterpret_cast<HMENU>(static_cast<INT_PTR>(ctl::kCat)), win::Instance(),
                           nullptr);
    return strip;
}

void ToolbarStrip::ShowLogo(HICON picture) { SendMessageA(cat_, STM_SETICON, reinterpret_cast<WPARAM>(picture), 0); }

void ToolbarStrip::Apply(const std::vector<LookChange>& changes) {
    for (auto c : changes) buttons_[static_cast<size_t>(c.button)].Show(c.look);
}

LRESULT ToolbarStrip::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_MOUSEMOVE) {
        Apply(LooksOnMoveElsewhere());
        return 0;
    }
    if (message == WM_CTLCOLORSTATIC) {
        // Gives the logo's control the strip's grey in place of the default static colour.
        SetBkColor(reinterpret_cast<HDC>(wParam), RGB(0xC0, 0xC0, 0xC0));
        return reinterpret_cast<LRESULT>(StripBrush());
    }
    return Window::HandleMessage(message, wParam, lParam);
}

}  // namespace postvane
