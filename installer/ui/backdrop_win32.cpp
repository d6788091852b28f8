#include "ui/backdrop_win32.h"

#include "base/kept_failure_win32.h"
#include "ui/screen_win32.h"

#include <cmath>

namespace rigwell {

namespace {

constexpr char kClassName[] = "RigwellBackdrop";
const COLORREF kDarkBlue = RGB(0, 0, 0x40);

}  // namespace

Backdrop::Backdrop(Win32Screen& screen)
    : FormWindow(screen, Form::frmRigwell),
      // The serif faces nearest to the one asked for, where it is missing.
      font_(MakeFont(AvailableFace({"Times New Roman", "Liberation Serif", "DejaVu Serif"}), 24, true, true)) {
    WNDCLASSA windowClass{};
    // A window class is registered once per process; a second backdrop finds it here and skips the
    // registration.
    if (!GetClassInfoA(screen.Instance(), kClassName, &windowClass)) {
        windowClass.lpfnWndProc = Proc;
        windowClass.hInstance = screen.Instance();
        windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        windowClass.lpszClassName = kClassName;
        RegisterClassA(&windowClass);
    }
    // The object travels as the creation parameter. Proc picks it up at WM_NCCREATE and passes the
    // handle to Registered before this call returns, so the result is not needed here.
    CreateWindowExA(WS_EX_TOOLWINDOW, kClassName, "", WS_POPUP | WS_CLIPCHILDREN, 0, 0,
                    GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), nullptr, nullptr,
                    screen.Instance(), this);
    // Created without WS_VISIBLE and with no size, so it never appears by itself. For a child
    // window the menu argument carries the control id.
    CreateWindowExA(0, "STATIC", "", WS_CHILD, 0, 0, 0, 0, hwnd_,
                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(kLblDDE)), screen.Instance(), nullptr);
}

Backdrop::~Backdrop() {
    if (hwnd_) DestroyWindow(hwnd_);
}

void Backdrop::Show(const std::string& caption) {
    SetWindowTextA(hwnd_, caption.c_str());
    ShowWindow(hwnd_, SW_SHOWMAXIMIZED);
    // Drawn after the window is maximized, because the canvas takes its size from the client area
    // at this moment.
    DrawBackdrop();
    InvalidateRect(hwnd_, nullptr, FALSE);
    UpdateWindow(hwnd_);
}

void Backdrop::Unload() {
    if (hwnd_) DestroyWindow(hwnd_);
}

void Backdrop::DrawBackdrop() {
    RECT client{};
    GetClientRect(hwnd_, &client);
    int width = client.right;
    int height = client.bottom;
    if (height <= 0) return;
    drawing_.reset();
    drawing_ = std::make_unique<Canvas>(WindowDc(hwnd_).get(), width, height);
    HDC memory = drawing_->dc();

    // Overlapping bands two pixels apart, from RGB(0,120,255) at the top to about RGB(0,120,100).
    float blue = 255;
    float step = (100.0f - 255.0f) * 2 / static_cast<float>(height);
    for (int y = 0; y <= height; y += 2) {
        Brush band(CreateSolidBrush(RGB(0, 120, static_cast<int>(std::nearbyint(blue)))));
        RECT r{-1, y - 1, width + 1, y + 3};
        FillRect(memory, &r, band.get());
        blue += step;
    }
    char caption[256] = {};
    int length = GetWindowTextA(hwnd_, caption, sizeof caption);
    Selection font(memory, font_.get());
    SetBkMode(memory, TRANSPARENT);
    // The title and its shadow where they lie at 96 dots per inch, on this screen.
    SetTextColor(memory, RGB(0, 120, 100));
    TextOutA(memory, Scaled(30), Scaled(20), caption, length);
    SetTextColor(memory, RGB(255, 255, 255));
    TextOutA(memory, Scaled(26), Scaled(16), caption, length);
}

LRESULT CALLBACK Backdrop::Proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_NCCREATE) {
        auto* self = static_cast<Backdrop*>(reinterpret_cast<CREATESTRUCTA*>(lparam)->lpCreateParams);
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        self->Registered(hwnd);
    }
    auto* self = reinterpret_cast<Backdrop*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    // Some messages arrive before WM_NCCREATE or after WM_NCDESTROY, when no object is attached.
    if (!self) return DefWindowProcA(hwnd, message, wparam, lparam);
    // A C++ exception must not unwind through the system code that called this procedure, so it
    // ends here.
    try {
        return self->Handle(message, wparam, lparam);
    } catch (...) {
        // The backdrop stays for the rest of the run; the failure goes where the run handles errors.
        KeepWindowFailure(std::current_exception());
        self->screen_.EndModalDialogs();
        return 0;
    }
}

LRESULT Backdrop::Handle(UINT message, WPARAM wparam, LPARAM lparam) {
    HWND hwnd = hwnd_;
    switch (message) {
    case WM_ERASEBKGND: {
        // The canvas covers the whole client area, so erasing first would only flicker. The plain
        // fill serves until the first drawing exists.
        if (drawing_) return 1;
        RECT r{};
        GetClientRect(hwnd, &r);
        Brush brush(CreateSolidBrush(kDarkBlue));
        FillRect(reinterpret_cast<HDC>(wparam), &r, brush.get());
        return 1;
    }
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        if (drawing_) {
            const RECT& r = ps.rcPaint;
            // Canvas and client area share their origin, so the damaged rectangle has the same
            // coordinates in both.
            BitBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, drawing_->dc(), r.left, r.top, SRCCOPY);
        }
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_SETCURSOR:
        if (SetBusyCursor()) return TRUE;
        break;
    case WM_CLOSE:
        return 0;  // the run ends only through its own exit
    case WM_NCDESTROY:
        // Cleared so that a late message cannot reach the object through a stale pointer.
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
        Unregistered();
        break;
    }
    return DefWindowProcA(hwnd, message, wparam, lparam);
}

}  // namespace rigwell
