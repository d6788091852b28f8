#include "editing/toolbar_win32.h"

#include "base/commands.h"

#include <iterator>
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

// The looks are drawn for these resolutions. At 96 dots per inch a look is named for its button
// and itself ("SUdefault"), at the others the resolution follows ("SUdefault_144").
constexpr int kDrawnDpis[] = {96, 120, 144, 192};
constexpr const char* kLookNames[] = {"default", "up", "down"};  // by Look

// A look at the screen's resolution: the one drawn for it, or else the one drawn for the next
// resolution up (the largest above all of them), made to the size.
win::Bitmap LoadLook(const char* button, Look look) {
    const int dpi = win::DrawnDpi(kDrawnDpis);
    std::string name = std::string(button) + kLookNames[static_cast<size_t>(look)];
    if (dpi != win::kLayoutDpi) name.append(1, '_').append(std::to_string(dpi));
    win::Bitmap drawn(
        static_cast<HBITMAP>(LoadImageA(win::Instance(), name.c_str(), IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR)));
    if (!drawn || dpi == win::ScreenDpi()) return drawn;
    return win::Stretched(drawn.get(), win::Scaled(ToolbarStrip::kButtonWidth), win::Scaled(ToolbarStrip::kButtonHeight));
}

}  // namespace

HWND PictureButton::Create(ToolbarStrip& strip, int index, int id, int x, const char* name) {
    RegisterWindowClass(kPictureClass, nullptr);
    strip_ = &strip;
    index_ = index;
    name_ = name;
    shown_ = Look::Default;
    // A picture keeps its size: the place is converted, and the size is the look's.
    return CreateWindowFor(kPictureClass, name, WS_CHILD | WS_VISIBLE, 0, win::Scaled(x), 0,
                           win::Scaled(ToolbarStrip::kButtonWidth), win::Scaled(ToolbarStrip::kButtonHeight),
                           strip.hwnd(), reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)));
}

void PictureButton::Show(Look look) {
    if (look == shown_) return;
    shown_ = look;
    InvalidateRect(hwnd(), nullptr, FALSE);
}

HBITMAP PictureButton::Picture(Look look) {
    win::Bitmap& picture = looks_[static_cast<size_t>(look)];
    if (!picture) picture = LoadLook(name_, look);
    return picture.get();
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
        if (HBITMAP shown = Picture(shown_)) {
            win::MemoryDc memory(CreateCompatibleDC(dc));
            win::Selection picture(memory.get(), shown);
            BitBlt(dc, 0, 0, all.right, all.bottom, memory.get(), 0, 0, SRCCOPY);
        } else {
            FillRect(dc, &all, GetSysColorBrush(COLOR_BTNFACE));
        }
        EndPaint(hwnd(), &ps);
        return 0;
    }
    case WM_ERASEBKGND:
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
        bool clicked = pressed_ && Inside(lParam);
        pressed_ = false;
        ReleaseCapture();
        strip_->Apply(LooksOnRelease(index_));
        if (clicked) {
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
        for (auto& look : looks_) look.Reset();
        break;
    }
    return Window::HandleMessage(message, wParam, lParam);
}

HWND ToolbarStrip::Create(HWND parent, int id, const RECT& place) {
    RegisterWindowClass(kStripClass, StripBrush());
    HWND strip = CreateWindowFor(kStripClass, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, place.left, place.top,
                                 place.right - place.left, place.bottom - place.top, parent,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)));
    for (size_t i = 0; i < buttons_.size(); ++i)
        buttons_[i].Create(*this, static_cast<int>(i), kButtons[i].id, kButtons[i].x, kButtons[i].name);
    // The logo: its picture inside a thin border.
    const int size = win::Scaled(kLogoSize) + 2 * GetSystemMetrics(SM_CXBORDER);
    cat_ = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE | WS_BORDER | SS_ICON | SS_CENTERIMAGE,
                           win::Scaled(561), win::Scaled(2), size, size, strip,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(ctl::kCat)), win::Instance(), nullptr);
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
