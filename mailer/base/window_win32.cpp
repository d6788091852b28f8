#include "base/window_win32.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <utility>

namespace postvane::win {

HINSTANCE Instance() { return GetModuleHandleA(nullptr); }

namespace {

// The program has one thread, and a kept failure belongs to the stack of the thread whose
// procedure met it.
thread_local std::exception_ptr kept;

}  // namespace

void RaiseKeptFailure() {
    // TakeKeptFailure empties the slot before the throw, so a failure is raised once and the next
    // one can be kept.
    if (kept) std::rethrow_exception(TakeKeptFailure());
}

std::exception_ptr TakeKeptFailure() { return std::exchange(kept, nullptr); }

// The derived part of the object is already destroyed here, so its handlers must not be reached
// any more.
Window::~Window() { DestroyUnheard(); }

void Window::DestroyUnheard() {
    if (!hwnd_) return;
    // With the user data cleared, Procedure passes the destruction messages to DefWindowProcA and
    // no longer resets hwnd_; the exchange below does that instead.
    SetWindowLongPtrA(hwnd_, GWLP_USERDATA, 0);
    DestroyWindow(std::exchange(hwnd_, nullptr));
}

void Window::RegisterWindowClass(const char* name, HBRUSH background, HICON icon, HICON smallIcon) {
    WNDCLASSEXA wc{};
    if (GetClassInfoExA(Instance(), name, &wc)) return;
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = Procedure;
    wc.hInstance = Instance();
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = background;
    wc.hIcon = icon;
    wc.hIconSm = smallIcon;
    wc.lpszClassName = name;
    RegisterClassExA(&wc);
}

HWND Window::CreateWindowFor(const char* className, const char* caption, DWORD style, DWORD exStyle, int x, int y,
                             int width, int height, HWND parent, HMENU menu) {
    return CreateWindowExA(exStyle, className, caption, style, x, y, width, height, parent, menu, Instance(), this);
}

LRESULT Window::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(hwnd_, message, wParam, lParam);
}

LRESULT CALLBACK Window::Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* self = static_cast<Window*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
        // Handlers already run while CreateWindowExA is still working, so hwnd_ is set here and
        // not from its return value.
        self->hwnd_ = hwnd;
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<Window*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    // Some messages, such as WM_GETMINMAXINFO, can arrive before WM_NCCREATE, when no object is
    // bound yet.
    if (!self) return DefWindowProcA(hwnd, message, wParam, lParam);
    LRESULT result = 0;
    try {
        result = self->HandleMessage(message, wParam, lParam);
    } catch (...) {
        if (!kept) kept = std::current_exception();
        // A window whose creation failed is not made; a paint that failed is not asked for again.
        if (message == WM_CREATE) result = -1;
        if (message == WM_PAINT) ValidateRect(hwnd, nullptr);
    }
    // Unbinding comes after the handler has run, so the handler still sees a valid hwnd_ during
    // this last message.
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
        self->hwnd_ = nullptr;
    }
    return result;
}

int Scaled(int layoutPixels) { return MulDiv(layoutPixels, ScreenDpi(), kLayoutDpi); }

RECT ScaledRect(int x, int y, int width, int height) {
    return {Scaled(x), Scaled(y), Scaled(x + width), Scaled(y + height)};
}

HWND CreateElement(HWND parent, const Element& e, HFONT font) {
    RECT r = ScaledRect(e.x, e.y, e.width, e.height);
    HWND w = CreateWindowExA(e.exStyle, e.className, e.text, WS_CHILD | WS_VISIBLE | e.style, r.left, r.top,
                             r.right - r.left, r.bottom - r.top, parent,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(e.id)), Instance(), nullptr);
    if (w && font) SendMessageA(w, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return w;
}

void CreateElements(HWND parent, std::span<const Element> elements, HFONT font) {
    for (const auto& e : elements) CreateElement(parent, e, font);
}

namespace {

// TMPF_FIXED_PITCH is set for fonts whose characters differ in width.
bool FixedPitch(const common::RealizedFont& font) { return (font.metrics.tmPitchAndFamily & TMPF_FIXED_PITCH) == 0; }

}  // namespace

Font CreatePointFont(const char* face, double points, bool bold, BYTE charset) {
    return common::PointFont(face, points, bold, false, charset);
}

HFONT DefaultFont() {
    // Created on the first call and shared from then on, so callers must not delete the handle.
    static const Font font = CreatePointFont("MS Sans Serif", 8);
    return font.get();
}

Font CreateTerminalFont() {
    const LONG cell = Scaled(8);
    struct Candidate {
        LOGFONTA font;
        bool sameFace;  // the system's substitute for a missing face does not count
    };
    const Candidate candidates[] = {
        {common::FontOf("Terminal", -std::lround(9.0 * ScreenDpi() / 72.0), OEM_CHARSET), true},
        {common::FontOf("Courier", Scaled(13), ANSI_CHARSET, FIXED_PITCH | FF_MODERN), true},
        {common::FontOf("Courier New", Scaled(13), ANSI_CHARSET, FIXED_PITCH | FF_MODERN, false, cell), false},
    };
    common::RealizedFont font;
    for (const auto& candidate : candidates) {
        font = common::Realize(candidate.font);
        if ((!candidate.sameFace || font.IsFace(candidate.font.lfFaceName)) && FixedPitch(font) &&
            font.metrics.tmAveCharWidth == cell)
            break;
    }
    return std::move(font.font);
}

std::string TextOf(HWND window) {
    int length = GetWindowTextLengthA(window);
    // The extra character is room for the terminating zero; the resize then cuts the string to the
    // count really copied.
    std::string text(static_cast<size_t>(length) + 1, '\0');
    text.resize(static_cast<size_t>(GetWindowTextA(window, text.data(), length + 1)));
    return text;
}

TextSelection SelectionOf(HWND box) {
    TextSelection selection;
    if (box)
        SendMessageA(box, EM_GETSEL, reinterpret_cast<WPARAM>(&selection.start),
                     reinterpret_cast<LPARAM>(&selection.end));
    return selection;
}

SIZE OuterSize(int width, int height, DWORD style, DWORD exStyle, bool hasMenu) {
    // The frame grows this rectangle outwards, so left and top can turn negative and the size is
    // the difference of the edges.
    RECT r{0, 0, width, height};
    AdjustWindowRectEx(&r, style, hasMenu, exStyle);
    return {r.right - r.left, r.bottom - r.top};
}

Icon LoadScaledIcon(int number, int layoutSize) {
    const int size = Scaled(layoutSize);
    return Icon(static_cast<HICON>(LoadImageA(Instance(), MAKEINTRESOURCEA(number), IMAGE_ICON, size, size, 0)));
}

}  // namespace postvane::win
