#include "removal/removal_screen_win32.h"

#include "base/kept_failure_win32.h"

#include "removal/removal_system_win32.h"
#include "removal/removal_texts.h"
#include "ui/window_win32.h"

#include <commctrl.h>

#include <algorithm>
#include <vector>

namespace rigwell::removal {

namespace {

// The progress window's client area and its parts, in pixels.
constexpr int kWidth = 440;
constexpr int kHeight = 118;
constexpr int kMargin = 16;

HWND Child(HWND parent, const char* windowClass, DWORD style, int id, int x, int y, int width, int height,
           HFONT font, const std::string& text = "") {
    HWND control = CreateWindowExA(0, windowClass, text.c_str(), WS_CHILD | WS_VISIBLE | style, x, y, width, height,
                                   parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                   reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(parent, GWLP_HINSTANCE)), nullptr);
    SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return control;
}

// Centred across the screen, its middle at `height` times the screen's height from the top.
void PlaceOnScreen(HWND window, double height) {
    RECT r{};
    GetWindowRect(window, &r);
    SetWindowPos(window, nullptr, (GetSystemMetrics(SM_CXSCREEN) - (r.right - r.left)) / 2,
                 static_cast<int>(GetSystemMetrics(SM_CYSCREEN) * height) - (r.bottom - r.top) / 2, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void SetClientSize(HWND window, int width, int height) {
    RECT r{0, 0, width, height};
    AdjustWindowRectEx(&r, static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongA(window, GWL_EXSTYLE)));
    SetWindowPos(window, nullptr, 0, 0, r.right - r.left, r.bottom - r.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The shared-file question: a dialog laid out as a message box (its text the static 0xFFFF),
// with No as the default, which keeps the file.
struct Question {
    std::string caption;
    std::string text;
    HFONT font;
    SharedAnswer answer = SharedAnswer::No;
};

INT_PTR QuestionMessage(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_INITDIALOG) {
        auto* q = reinterpret_cast<Question*>(lparam);
        SetWindowLongPtrA(dialog, DWLP_USER, lparam);
        SetWindowTextA(dialog, q->caption.c_str());
        const int textLeft = 64, textWidth = 380;
        RECT measured{0, 0, textWidth, 0};
        {
            WindowDc dc(dialog);
            Selection font(dc.get(), q->font);
            DrawTextA(dc.get(), q->text.c_str(), -1, &measured, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
        }
        const int textHeight = std::max<int>(32, measured.bottom);
        HWND icon = Child(dialog, "STATIC", SS_ICON, 0x14, kMargin, kMargin, 32, 32, q->font);
        SendMessageA(icon, STM_SETICON, reinterpret_cast<WPARAM>(LoadIconA(nullptr, IDI_QUESTION)), 0);
        Child(dialog, "STATIC", SS_LEFT | SS_NOPREFIX, 0xFFFF, textLeft, kMargin, textWidth, textHeight, q->font, q->text);
        struct Button {
            int id;
            int width;
        };
        const Button buttons[] = {{IDYES, 80}, {IDNO, 80}, {kYesToAll, 88}, {kNoToAll, 88}};
        const int gap = 8, height = 24;
        const int clientWidth = textLeft + textWidth + kMargin;
        const int top = kMargin + textHeight + 20;
        int x = clientWidth - kMargin - (80 + 80 + 88 + 88 + 3 * gap);
        for (size_t i = 0; i < std::size(buttons); ++i) {
            DWORD style = WS_TABSTOP | (buttons[i].id == IDNO ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
            Child(dialog, "BUTTON", style, buttons[i].id, x, top, buttons[i].width, height, q->font, kSharedButtons[i]);
            x += buttons[i].width + gap;
        }
        SetClientSize(dialog, clientWidth, top + height + kMargin);
        PlaceOnScreen(dialog, 0.5);
        SetFocus(GetDlgItem(dialog, IDNO));
        MessageBeep(MB_ICONQUESTION);
        return FALSE;
    }
    if (message == WM_COMMAND && HIWORD(wparam) == BN_CLICKED) {
        auto* q = reinterpret_cast<Question*>(GetWindowLongPtrA(dialog, DWLP_USER));
        switch (LOWORD(wparam)) {
        case IDYES: q->answer = SharedAnswer::Yes; break;
        case kYesToAll: q->answer = SharedAnswer::YesToAll; break;
        case kNoToAll: q->answer = SharedAnswer::NoToAll; break;
        case IDNO:
        case IDCANCEL: q->answer = SharedAnswer::No; break;
        default: return FALSE;
        }
        EndDialog(dialog, 0);
        return TRUE;
    }
    return FALSE;
}

INT_PTR CALLBACK QuestionProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    try {
        return QuestionMessage(dialog, message, wparam, lparam);
    } catch (...) {
        // Raised where the question was asked, once its dialog has gone.
        KeepWindowFailure(std::current_exception());
        EndDialog(dialog, 0);
        return FALSE;
    }
}

}  // namespace

Win32RemovalScreen::Win32RemovalScreen(HINSTANCE instance)
    : instance_(instance), font_(MakeFont("MS Sans Serif", 8.25, false)) {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&controls);
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = ProgressProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorA(nullptr, IDC_WAIT);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = kProgressClass;
    RegisterClassExA(&wc);
}

Win32RemovalScreen::~Win32RemovalScreen() { CloseProgress(); }

LRESULT CALLBACK Win32RemovalScreen::ProgressProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    // The removal is not stopped half-way.
    if (message == WM_CLOSE) return 0;
    return DefWindowProcA(hwnd, message, wparam, lparam);
}

void Win32RemovalScreen::ShowProgress(const std::string& caption, const std::string& heading) {
    CloseProgress();
    progress_ = CreateWindowExA(WS_EX_DLGMODALFRAME, kProgressClass, caption.c_str(), WS_POPUP | WS_CAPTION, 0, 0, 100,
                                100, nullptr, nullptr, instance_, nullptr);
    if (!progress_) return;
    SetClientSize(progress_, kWidth, kHeight);
    const int inner = kWidth - 2 * kMargin;
    Child(progress_, "STATIC", SS_LEFT | SS_NOPREFIX, kHeading, kMargin, 14, inner, 30, font_.get(), heading);
    HWND bar = Child(progress_, PROGRESS_CLASSA, 0, kBar, kMargin, 50, inner, 18, font_.get());
    SendMessageA(bar, PBM_SETRANGE32, 0, 1);
    Child(progress_, "STATIC", SS_LEFTNOWORDWRAP | SS_PATHELLIPSIS | SS_NOPREFIX, kItem, kMargin, 80, inner, 18,
          font_.get());
    // Above the middle, where the questions asked while it works leave it in sight.
    PlaceOnScreen(progress_, 0.3);
    ShowWindow(progress_, SW_SHOW);
    SetForegroundWindow(progress_);
    UpdateWindow(progress_);
    HandleWaitingMessages();
}

void Win32RemovalScreen::SetProgress(size_t done, size_t total, const std::string& item) {
    if (!progress_) return;
    HWND bar = GetDlgItem(progress_, kBar);
    SendMessageA(bar, PBM_SETRANGE32, 0, static_cast<LPARAM>(std::max<size_t>(total, 1)));
    SendMessageA(bar, PBM_SETPOS, static_cast<WPARAM>(total == 0 ? 1 : done), 0);
    SetDlgItemTextA(progress_, kItem, item.c_str());
    UpdateWindow(progress_);
    HandleWaitingMessages();
}

void Win32RemovalScreen::CloseProgress() {
    if (progress_) DestroyWindow(progress_);
    progress_ = nullptr;
}

SharedAnswer Win32RemovalScreen::AskSharedFile(const std::string& caption, const std::string& text) {
    Question question{caption, text, font_.get()};
    const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    std::vector<WORD> frame = {LOWORD(style), HIWORD(style), 0, 0, 0, 0, 0, 100, 50, 0, 0, 0};
    DialogBoxIndirectParamA(instance_, reinterpret_cast<DLGTEMPLATE*>(frame.data()), progress_, QuestionProc,
                            reinterpret_cast<LPARAM>(&question));
    RaiseWindowFailure();
    return question.answer;
}

}  // namespace rigwell::removal
