/*
 * Binds a C++ object to a native window, and supplies the controls, fonts and text helpers used to
 * fill one. CreateWindowFor sends the object's pointer through the creation call, Procedure stores
 * it in the window's user data, and later messages find the object there. The class must have been
 * registered under the same name first. An exception from a handler waits in a per-thread slot
 * until a message loop calls RaiseKeptFailure.
 */
#include "base/window_win32.h"

#include <cmath>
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

void Window::RegisterWindowClass(const char* name, HBRUSH background, HICON icon) {
    WNDCLASSEXA wc{};
    // A second window of the same class name keeps the first registration, including its
    // background and icon.
    if (GetClassInfoExA(Instance(), name, &wc)) return;
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = Procedure;
    wc.hInstance = Instance();
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = background;
    wc.hIcon = icon;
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

HWND CreateElement(HWND parent, const Element& e, HFONT font) {
    HWND w = CreateWindowExA(e.exStyle, e.className, e.text, WS_CHILD | WS_VISIBLE | e.style, e.x, e.y, e.width,
                             e.height, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(e.id)), Instance(),
                             nullptr);
    if (w && font) SendMessageA(w, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return w;
}

void CreateElements(HWND parent, std::span<const Element> elements, HFONT font) {
    for (const auto& e : elements) CreateElement(parent, e, font);
}

Font CreatePointFont(const char* face, double points, bool bold, BYTE charset) {
    LOGFONTA lf{};
    // A negative height asks for the character height without internal leading. At 96 dpi, 8
    // points are 10.67 pixels, giving -11, and 9 points give -12.
    lf.lfHeight = -static_cast<LONG>(std::lround(points * 96.0 / 72.0));
    lf.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    lf.lfCharSet = charset;
    lstrcpynA(lf.lfFaceName, face, LF_FACESIZE);
    return Font(CreateFontIndirectA(&lf));
}

HFONT DefaultFont() {
    // Created on the first call and shared from then on, so callers must not delete the handle.
    static const Font font = CreatePointFont("MS Sans Serif", 8);
    return font.get();
}

namespace {

std::string FaceOf(HFONT font) {
    WindowDc screen(nullptr);
    Selection selected(screen.get(), font);
    char face[LF_FACESIZE] = {};
    GetTextFaceA(screen.get(), LF_FACESIZE, face);
    return face;
}

}  // namespace

Font CreateTerminalFont() {
    Font terminal = CreatePointFont("Terminal", 9, false, OEM_CHARSET);
    // Creating a font succeeds even when the face is missing, because the system substitutes
    // another on selection. Only the face actually selected tells whether "Terminal" exists.
    if (lstrcmpiA(FaceOf(terminal.get()).c_str(), "Terminal") == 0) return terminal;
    LOGFONTA lf{};
    // A positive height means the whole character cell, unlike the negative one in
    // CreatePointFont.
    lf.lfHeight = 13;
    lf.lfCharSet = ANSI_CHARSET;
    lf.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
    lstrcpynA(lf.lfFaceName, "Courier", LF_FACESIZE);
    return Font(CreateFontIndirectA(&lf));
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

}  // namespace postvane::win
