#include "editing/find_win32.h"

#include "core/commands.h"
#include "core/dialogue_win32.h"

namespace postvane {

namespace {

using win::Element;
using namespace find_ctl;

constexpr char kClassName[] = "PostvaneFind";
constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_CLIPCHILDREN;  // no control box
constexpr DWORD kExStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;
constexpr int kClientWidth = 414;
constexpr int kClientHeight = 92;

// The options sit in Frame1 (9,45): "&Up" at 16,16 and "&Down" at 65,16 inside it.
constexpr Element kElements[] = {
    {"Label1", "STATIC", kLabel1, 13, 13, 60, 17, "Fi&nd What:", SS_LEFT},
    {"Text1", "EDIT", kText1, 80, 10, 300, 20, "", WS_TABSTOP | WS_GROUP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE},
    {"Frame1", "BUTTON", kFrame1, 9, 45, 137, 41, "Direction", BS_GROUPBOX | WS_GROUP},
    {"optDirection(0)", "BUTTON", kOptDirection + 0, 9 + 16, 45 + 16, 45, 17, "&Up",
     BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP},
    {"optDirection(1)", "BUTTON", kOptDirection + 1, 9 + 65, 45 + 16, 60, 17, "&Down", BS_AUTORADIOBUTTON},
    {"chkCase", "BUTTON", kChkCase, 151, 57, 84, 24, "Match &Case", BS_AUTOCHECKBOX | WS_GROUP | WS_TABSTOP},
    {"cmdFind", "BUTTON", kCmdFind, 248, 56, 73, 25, "&Find", BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP},
    {"cmdcancel", "BUTTON", kCmdCancel, 332, 56, 73, 25, "Cancel", BS_PUSHBUTTON | WS_TABSTOP},
};

constexpr int TextBox(int i) { return ctl::kTextBox + i; }

std::string SystemUpperCase(std::string text) {
    if (!text.empty()) CharUpperBuffA(text.data(), static_cast<DWORD>(text.size()));
    return text;
}

// The body box, and the dialog while it is open.
class BodyTarget : public SearchTarget {
public:
    BodyTarget(HWND body, FindDialog& dialog) : body_(body), dialog_(dialog) {}
    std::string Text() override { return win::TextOf(body_); }
    size_t SelectionStart() override {
        DWORD start = 0;
        SendMessageA(body_, EM_GETSEL, reinterpret_cast<WPARAM>(&start), 0);
        return start;
    }
    void Select(size_t start, size_t length) override {
        SendMessageA(body_, EM_SETSEL, start, static_cast<LPARAM>(start + length));
        SendMessageA(body_, EM_SCROLLCARET, 0, 0);
    }
    void CloseFindDialog() override { dialog_.Close(); }

private:
    HWND body_;
    FindDialog& dialog_;
};

}  // namespace

FindDialog::FindDialog(FindState& state, std::function<void()> search)
    : state_(state),
      search_(std::move(search)),
      windowFont_(win::CreatePointFont("MS Sans Serif", 8.25, true)),
      elementFont_(win::CreatePointFont("MS Sans Serif", 8.25)) {}

FindDialog::~FindDialog() {
    if (hwnd()) DestroyWindow(hwnd());
    DeleteObject(windowFont_);
    DeleteObject(elementFont_);
}

void FindDialog::Run(HWND owner, const std::string& text) {
    RegisterWindowClass(kClassName, GetSysColorBrush(COLOR_BTNFACE));
    SIZE outer = win::OuterSize(kClientWidth, kClientHeight, kStyle, kExStyle, false);
    RECT over;
    GetWindowRect(owner, &over);
    int x = over.left + (over.right - over.left - outer.cx) / 2;
    int y = over.top + (over.bottom - over.top - outer.cy) / 2;
    if (!CreateWindowFor(kClassName, "Find", kStyle, kExStyle, x, y, outer.cx, outer.cy, owner)) return;
    win::CreateElements(hwnd(), kElements, elementFont_);

    HWND text1 = GetDlgItem(hwnd(), kText1);
    EnableWindow(GetDlgItem(hwnd(), kCmdFind), FALSE);
    CheckRadioButton(hwnd(), kOptDirection, kOptDirection + 1, kOptDirection + state_.FindDirection);
    SetWindowTextA(text1, text.c_str());
    EnableWindow(GetDlgItem(hwnd(), kCmdFind), !text.empty());
    CheckDlgButton(hwnd(), kChkCase, state_.MatchCase == 1 ? BST_CHECKED : BST_UNCHECKED);

    EnableWindow(owner, FALSE);
    ShowWindow(hwnd(), SW_SHOW);
    SetFocus(text1);
    SendMessageA(text1, EM_SETSEL, 0, -1);
    open_ = true;
    MSG message;
    while (open_) {
        BOOL got = GetMessageA(&message, nullptr, 0, 0);
        if (got <= 0) {
            if (got == 0) PostQuitMessage(static_cast<int>(message.wParam));
            break;
        }
        if (IsDialogMessageA(hwnd(), &message)) continue;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    open_ = false;
    // The owner first, so that it is the window that comes back to the front.
    EnableWindow(owner, TRUE);
    DestroyWindow(hwnd());
}

std::string FindDialog::Text() const { return win::TextOf(GetDlgItem(hwnd(), kText1)); }

void FindDialog::OnCommand(int id, int code) {
    switch (id) {
    case kText1:
        if (code == EN_CHANGE) EnableWindow(GetDlgItem(hwnd(), kCmdFind), !Text().empty());
        return;
    case kOptDirection + 0:
    case kOptDirection + 1:
        if (code == BN_CLICKED) state_.FindDirection = id - kOptDirection;
        return;
    case kChkCase:
        if (code == BN_CLICKED) state_.MatchCase = IsDlgButtonChecked(hwnd(), kChkCase) == BST_CHECKED ? 1 : 0;
        return;
    case kCmdFind:
        // Enter comes here too, also while the button is greyed.
        if (!IsWindowEnabled(GetDlgItem(hwnd(), kCmdFind))) return;
        state_.LastFindText = Text();
        search_();
        return;
    case kCmdCancel:
        state_.LastFindText = Text();
        state_.MatchCase = IsDlgButtonChecked(hwnd(), kChkCase) == BST_CHECKED ? 1 : 0;
        Close();
        return;
    }
}

LRESULT FindDialog::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        OnCommand(LOWORD(wParam), HIWORD(wParam));
        return 0;
    case DM_GETDEFID: {
        // Enter presses the focused push button, otherwise cmdFind.
        int focused = GetDlgCtrlID(GetFocus());
        int button = focused == kCmdCancel ? kCmdCancel : kCmdFind;
        return MAKELRESULT(button, DC_HASDEFID);
    }
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(windowFont_);
    case WM_CLOSE:
        return 0;  // no control box: the dialog closes through its buttons
    }
    return Window::HandleMessage(message, wParam, lParam);
}

FindPart::FindPart(MainWindow& window) : window_(window), dialog_(state_, [this] { Search(); }) {}

bool FindPart::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT&) {
    if (message != WM_COMMAND || lParam) return false;
    switch (LOWORD(wParam)) {
    case cmd::mnu_EditCmds + 7:
        OpenFind();
        return true;
    case cmd::mnu_EditCmds + 8:
        if (state_.LastFindText.empty()) OpenFind();
        else Search();
        return true;
    }
    return false;
}

void FindPart::OpenFind() {
    HWND body = window_.Item(TextBox(3));
    DWORD start = 0, end = 0;
    SendMessageA(body, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    std::string selected = end > start ? win::TextOf(body).substr(start, end - start) : std::string();
    state_.FindFromDialog = true;
    dialog_.Run(window_.hwnd(), selected.empty() ? state_.LastFindText : selected);
    // Back in the body, so that F3 goes on from here at once.
    SetFocus(body);
}

void FindPart::Search() {
    BodyTarget target(window_.Item(TextBox(3)), dialog_);
    if (dialog_.IsOpen()) {
        // The message belongs to the open dialog.
        Win32Dialogue dialogue(dialog_.hwnd());
        RunSearch(state_, target, dialogue, SystemUpperCase);
    } else {
        RunSearch(state_, target, window_.Dialogues(), SystemUpperCase);
    }
}

}  // namespace postvane
