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
    if (kept) std::rethrow_exception(TakeKeptFailure());
}

std::exception_ptr TakeKeptFailure() { return std::exchange(kept, nullptr); }

Window::~Window() { DestroyUnheard(); }

void Window::DestroyUnheard() {
    if (!hwnd_) return;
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
        self->hwnd_ = hwnd;
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<Window*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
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
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
        self->hwnd_ = nullptr;
    }
    return result;
}

int ScreenDpi() {
    static const int dpi = [] {
        WindowDc screen(nullptr);
        int found = GetDeviceCaps(screen.get(), LOGPIXELSY);
        return found > 0 ? found : kLayoutDpi;
    }();
    return dpi;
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

// A font as the system made it for the screen: the face it chose, its measures, and how wide
// it sets a sample of every letter and digit.
struct Realized {
    Font font;
    std::string face{};
    TEXTMETRICA metrics{};
    LONG sampleWidth = 0;

    LONG Height() const { return metrics.tmHeight - metrics.tmInternalLeading; }
};

Realized Realize(const LOGFONTA& wanted) {
    static constexpr char kSample[] = "abcdefghijklmnopqrstuvwxyz ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789";
    Realized r{Font(CreateFontIndirectA(&wanted))};
    WindowDc screen(nullptr);
    Selection selected(screen.get(), r.font.get());
    char face[LF_FACESIZE] = {};
    GetTextFaceA(screen.get(), LF_FACESIZE, face);
    r.face = face;
    GetTextMetricsA(screen.get(), &r.metrics);
    SIZE sample{};
    GetTextExtentPoint32A(screen.get(), kSample, static_cast<int>(sizeof kSample - 1), &sample);
    r.sampleWidth = sample.cx;
    return r;
}

LOGFONTA FontOf(const char* face, LONG height, BYTE charset, BYTE pitchAndFamily = DEFAULT_PITCH, bool bold = false,
                LONG width = 0) {
    LOGFONTA lf{};
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    lf.lfCharSet = charset;
    lf.lfPitchAndFamily = pitchAndFamily;
    lstrcpynA(lf.lfFaceName, face, LF_FACESIZE);
    return lf;
}

bool SameFace(const Realized& font, const char* face) { return lstrcmpiA(font.face.c_str(), face) == 0; }

// TMPF_FIXED_PITCH is set for fonts whose characters differ in width.
bool FixedPitch(const Realized& font) { return (font.metrics.tmPitchAndFamily & TMPF_FIXED_PITCH) == 0; }

}  // namespace

Font CreatePointFont(const char* face, double points, bool bold, BYTE charset) {
    const LONG em = std::lround(points * ScreenDpi() / 72.0);
    Realized asked = Realize(FontOf(face, -em, charset, DEFAULT_PITCH, bold));
    // Within a tenth is near enough: at 144 dots per inch 8.25 points ask for 17 pixels, and
    // "MS Sans Serif" is drawn 16 high.
    if (asked.Height() <= 0 || std::abs(asked.Height() - em) <= std::max<LONG>(1, em / 10))
        return std::move(asked.font);
    // The face lacks the size. In its place a scalable sans serif, as high or a little lower,
    // that sets text no wider than the face's nearest size would at this one: the layouts are
    // made for the face's widths. First "Microsoft Sans Serif" or the system's stand-in for it,
    // then "Tahoma".
    const double width = static_cast<double>(asked.sampleWidth) * em / asked.Height();
    for (const char* candidate : {"Microsoft Sans Serif", "Tahoma"})
        for (LONG height = em; height >= em * 4 / 5; --height) {
            Realized font = Realize(FontOf(candidate, -height, charset, DEFAULT_PITCH, bold));
            if ((font.metrics.tmPitchAndFamily & 0xF0) != FF_SWISS && !SameFace(font, candidate)) break;
            if (font.sampleWidth <= width) return std::move(font.font);
        }
    return std::move(asked.font);
}

HFONT DefaultFont() {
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
        {FontOf("Terminal", -std::lround(9.0 * ScreenDpi() / 72.0), OEM_CHARSET), true},
        {FontOf("Courier", Scaled(13), ANSI_CHARSET, FIXED_PITCH | FF_MODERN), true},
        {FontOf("Courier New", Scaled(13), ANSI_CHARSET, FIXED_PITCH | FF_MODERN, false, cell), false},
    };
    Realized font;
    for (const auto& candidate : candidates) {
        font = Realize(candidate.font);
        if ((!candidate.sameFace || SameFace(font, candidate.font.lfFaceName)) && FixedPitch(font) &&
            font.metrics.tmAveCharWidth == cell)
            break;
    }
    return std::move(font.font);
}

std::string TextOf(HWND window) {
    int length = GetWindowTextLengthA(window);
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
    RECT r{0, 0, width, height};
    AdjustWindowRectEx(&r, style, hasMenu, exStyle);
    return {r.right - r.left, r.bottom - r.top};
}

Icon LoadScaledIcon(int number, int layoutSize) {
    const int size = Scaled(layoutSize);
    return Icon(static_cast<HICON>(LoadImageA(Instance(), MAKEINTRESOURCEA(number), IMAGE_ICON, size, size, 0)));
}

}  // namespace postvane::win
