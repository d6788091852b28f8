#include "editing/about_box_win32.h"

#include "base/commands.h"
#include "editing/help_menu.h"
#include "resource.h"

#include <vector>

namespace postvane {

namespace {

using win::Element;
using namespace about_ctl;

constexpr char kClassName[] = "PostvaneAboutBox";
constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_BORDER;  // no control box, no sizing
constexpr DWORD kExStyle = WS_EX_CONTROLPARENT;
constexpr int kClientWidth = 385;
constexpr int kClientHeight = 230;
constexpr COLORREF kDarkBlue = RGB(0, 0, 128);

constexpr int Label(int i) { return kLabel + i; }

// Label(0) and Label(1), the name in white and in black two pixels lower right, overlap: the
// box paints them itself, white first, so the raised look does not depend on which of two
// windows paints last.
struct PaintedLabel {
    const char* name;
    int x, y, width, height;
    COLORREF colour;
};
constexpr PaintedLabel kName[] = {{"Label(0)", 73, 8, 120, 28, RGB(255, 255, 255)},
                                  {"Label(1)", 75, 10, 120, 28, RGB(0, 0, 0)}};
constexpr int kLine1Y = 115;

const Element kElements[] = {
    {"Image1", "STATIC", kImage1, 22, 17, 32, 32, "", SS_ICON},
    {"Label(2)", "STATIC", Label(2), 130, 36, 105, 19, "for Wildcat!5", SS_LEFT | SS_NOPREFIX},
    {"Label(10)", "STATIC", Label(10), 192, 21, 63, 16, "", SS_LEFT | SS_NOPREFIX},
    {"Label(9)", "STATIC", Label(9), 36, 208, 300, 16, "Wildcat!5 is a Registered Trademark of Mustang Software, Inc.",
     SS_LEFT | SS_NOPREFIX},
    {"Cmd(0)", "BUTTON", kCmd0, 305, 139, 57, 25, "&OK", BS_DEFPUSHBUTTON | WS_TABSTOP},
};

// The major and minor version of the running program, from its version resource.
std::string ProgramVersionText() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    DWORD ignored = 0;
    DWORD size = GetFileVersionInfoSizeA(path, &ignored);
    std::vector<char> info(size);
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    if (!size || !GetFileVersionInfoA(path, 0, size, info.data()) ||
        !VerQueryValueA(info.data(), "\\", reinterpret_cast<void**>(&fixed), &length) || !fixed)
        return {};
    return VersionText(HIWORD(fixed->dwFileVersionMS), LOWORD(fixed->dwFileVersionMS));
}

// Enter and Esc on the OK button close the box, as in a dialog. The button's own procedure
// is kept, as every button has it, and does the rest.
WNDPROC buttonProcedure = nullptr;

LRESULT CALLBACK OkKeys(HWND button, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_GETDLGCODE)
        return DLGC_WANTALLKEYS | CallWindowProcA(buttonProcedure, button, message, wParam, lParam);
    if (message == WM_KEYDOWN && (wParam == VK_RETURN || wParam == VK_ESCAPE)) {
        SendMessageA(button, BM_CLICK, 0, 0);
        return 0;
    }
    return CallWindowProcA(buttonProcedure, button, message, wParam, lParam);
}

}  // namespace

AboutBox::AboutBox() = default;

AboutBox::~AboutBox() { DestroyUnheard(); }

void AboutBox::Open(HWND owner) {
    if (hwnd()) {
        SetForegroundWindow(hwnd());
        return;
    }
    RegisterWindowClass(kClassName, GetSysColorBrush(COLOR_BTNFACE));
    // Made when the box is first opened, not at every start of the program.
    if (!nameFont_) {
        nameFont_ = win::CreatePointFont("MS Sans Serif", 18, true);
        subtitleFont_ = win::CreatePointFont("MS Sans Serif", 9.75);
        logo_ = win::LoadScaledIcon(IDI_LOGO_OPEN, 32);
    }
    SIZE outer = win::OuterSize(win::Scaled(kClientWidth), win::Scaled(kClientHeight), kStyle, kExStyle, false);
    RECT over;
    GetWindowRect(owner, &over);
    int x = over.left + (over.right - over.left - outer.cx) / 2;
    int y = over.top + (over.bottom - over.top - outer.cy) / 2;
    if (!CreateWindowFor(kClassName, "About...", kStyle, kExStyle, x, y, outer.cx, outer.cy, owner)) return;
    win::CreateElements(hwnd(), kElements, win::DefaultFont());
    SendDlgItemMessageA(hwnd(), Label(2), WM_SETFONT, reinterpret_cast<WPARAM>(subtitleFont_.get()), FALSE);

    // As it opens: the logo and the version; the background is the button face of its class.
    SendDlgItemMessageA(hwnd(), kImage1, STM_SETICON, reinterpret_cast<WPARAM>(logo_.get()), 0);
    SetDlgItemTextA(hwnd(), Label(10), ProgramVersionText().c_str());

    HWND ok = GetDlgItem(hwnd(), kCmd0);
    buttonProcedure = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(ok, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(OkKeys)));
    ShowWindow(hwnd(), SW_SHOW);
    SetFocus(ok);
}

void AboutBox::OnPaint() {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd(), &ps);
    RECT client;
    GetClientRect(hwnd(), &client);
    {
        win::Brush grey(CreateSolidBrush(RGB(0x80, 0x80, 0x80)));
        RECT line = win::ScaledRect(0, kLine1Y, 0, 1);
        line.right = client.right;
        FillRect(dc, &line, grey.get());
    }
    {
        win::Selection font(dc, nameFont_.get());
        SetBkMode(dc, TRANSPARENT);
        for (const auto& label : kName) {
            RECT r = win::ScaledRect(label.x, label.y, label.width, label.height);
            SetTextColor(dc, label.colour);
            DrawTextA(dc, "Postvane", -1, &r, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
        }
    }
    EndPaint(hwnd(), &ps);
}

LRESULT AboutBox::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_CTLCOLORSTATIC: {
        // The labels are transparent on the button face; the trademark line is dark blue.
        HDC dc = reinterpret_cast<HDC>(wParam);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetDlgCtrlID(reinterpret_cast<HWND>(lParam)) == Label(9) ? kDarkBlue
                                                                                   : GetSysColor(COLOR_BTNTEXT));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    }
    case WM_COMMAND:
        if (LOWORD(wParam) == kCmd0) DestroyWindow(hwnd());
        return 0;
    case WM_CLOSE:
        return 0;  // no control box: "&OK" closes it
    }
    return Window::HandleMessage(message, wParam, lParam);
}

bool AboutPart::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT&) {
    if (message != WM_COMMAND || lParam || LOWORD(wParam) != cmd::mnu_About) return false;
    box_.Open(window_.hwnd());
    return true;
}

}  // namespace postvane
