#include "editing/find_win32.h"

#include "base/commands.h"
#include "base/text_case_win32.h"

namespace postvane {

namespace {

using win::Element;
using namespace find_ctl;

constexpr char kClassName[] = "PostvaneFind";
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

using ctl::TextBox;

// The body box, and the dialog while it is open.
class BodyTarget : public SearchTarget {
public:
    BodyTarget(HWND body, FindDialog& dialog) : body_(body), dialog_(dialog) {}
    std::string Text() override { return win::TextOf(body_); }
    size_t SelectionStart() override { return win::SelectionOf(body_).start; }
    void Select(size_t start, size_t length) override {
        // EM_SETSEL takes an end, not a length: start 4 and length 3 select 4 to 7. It does not
        // scroll, so the second message brings the match into view.
        SendMessageA(body_, EM_SETSEL, start, static_cast<LPARAM>(start + length));
        SendMessageA(body_, EM_SCROLLCARET, 0, 0);
    }
    void CloseFindDialog() override { dialog_.CloseAfterSearch(); }

private:
    HWND body_;
    FindDialog& dialog_;
};

}  // namespace

FindDialog::FindDialog(FindState& state, std::function<void()> search)
    : state_(state), search_(std::move(search)) {}

FindDialog::~FindDialog() { DestroyUnheard(); }

void FindDialog::Run(HWND owner, const std::string& text) {
    opening_ = text;
    // Made when the dialog is first opened, not at every start of the program.
    if (!elementFont_) {
        windowFont_ = win::CreatePointFont("MS Sans Serif", 8.25, true);
        elementFont_ = win::CreatePointFont("MS Sans Serif", 8.25);
    }
    RunModal(owner, kClassName, "Find", kClientWidth, kClientHeight);
}

void FindDialog::OnOpen() {
    win::CreateElements(hwnd(), kElements, elementFont_.get());
    EnableWindow(Item(kCmdFind), FALSE);
    // The button numbers follow the direction values, so 0 ticks Up and 1 ticks Down.
    CheckRadioButton(hwnd(), kOptDirection, kOptDirection + 1, kOptDirection + state_.FindDirection);
    SetWindowTextA(Item(kText1), opening_.c_str());
    // Set from the text itself, so the button does not depend on a change notification from the
    // box.
    EnableWindow(Item(kCmdFind), !opening_.empty());
    CheckDlgButton(hwnd(), kChkCase, state_.MatchCase == 1 ? BST_CHECKED : BST_UNCHECKED);
    // The whole text is selected, so typing replaces the suggestion.
    SendMessageA(Item(kText1), EM_SETSEL, 0, -1);
}

std::string FindDialog::Text() const { return win::TextOf(Item(kText1)); }

void FindDialog::OnCommand(int id, int code, HWND) {
    switch (id) {
    case kText1:
        if (code == EN_CHANGE) EnableWindow(Item(kCmdFind), !Text().empty());
        return;
    case kOptDirection + 0:
    case kOptDirection + 1:
        // Stored at the click, so a changed direction holds even if the dialog is then cancelled.
        if (code == BN_CLICKED) state_.FindDirection = id - kOptDirection;
        return;
    case kChkCase:
        if (code == BN_CLICKED) state_.MatchCase = IsDlgButtonChecked(hwnd(), kChkCase) == BST_CHECKED ? 1 : 0;
        return;
    case kCmdFind:
        // Enter comes here too, also while the button is greyed.
        if (!IsWindowEnabled(Item(kCmdFind))) return;
        // Must come before the search, which reads LastFindText and closes this dialog.
        state_.LastFindText = Text();
        search_();
        return;
    case kCmdCancel:
        // Cancel keeps the text too, so a later Find Next looks for it without opening the dialog.
        // FindFromDialog is not cleared here, so that search also accepts an occurrence right at
        // the caret.
        state_.LastFindText = Text();
        state_.MatchCase = IsDlgButtonChecked(hwnd(), kChkCase) == BST_CHECKED ? 1 : 0;
        Close();
        return;
    }
}

LRESULT FindDialog::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case DM_GETDEFID: {
        // Enter presses the focused push button, otherwise cmdFind.
        int button = GetDlgCtrlID(GetFocus()) == kCmdCancel ? kCmdCancel : kCmdFind;
        // DC_HASDEFID in the high word tells the asker that the low word holds a valid button
        // number.
        return MAKELRESULT(button, DC_HASDEFID);
    }
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(windowFont_.get());
    }
    return ModalWindow::HandleMessage(message, wParam, lParam);
}

// The dialog is tied to this object's state and to this pointer, so a FindPart must stay at its
// address. EditingParts holds it by unique_ptr, so a growing vector does not move it.
FindPart::FindPart(PartHost& window) : window_(window), dialog_(state_, [this] { Search(); }) {}

bool FindPart::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT&) {
    if (message != WM_COMMAND || lParam) return false;
    switch (LOWORD(wParam)) {
    case cmd::mnu_EditCmds + 7:
        OpenFind();
        return true;
    case cmd::mnu_EditCmds + 8:
        // An empty text would match at any position, so Find Next asks for one first.
        if (state_.LastFindText.empty()) OpenFind();
        else Search();
        return true;
    }
    return false;
}

void FindPart::OpenFind() {
    HWND body = window_.Item(TextBox(3));
    win::TextSelection selection = win::SelectionOf(body);
    // The selection is a pair of offsets into the body text: 4 to 7 becomes three characters from
    // 4.
    std::string selected =
        selection.Empty() ? std::string() : win::TextOf(body).substr(selection.start, selection.end - selection.start);
    // Set before Run because the search happens while the dialog is open. It lets a match right at
    // the caret count, such as the selected word itself.
    state_.FindFromDialog = true;
    dialog_.Run(window_.hwnd(), selected.empty() ? state_.LastFindText : selected);
    // Back in the body, so that F3 goes on from here at once.
    SetFocus(body);
}

void FindPart::Search() {
    BodyTarget target(window_.Item(TextBox(3)), dialog_);
    // While the dialog is open, its message belongs to it.
    RunSearch(state_, target, dialog_.IsOpen() ? dialog_.Boxes() : window_.Dialogues(), AnsiUpperCase);
}

}  // namespace postvane
