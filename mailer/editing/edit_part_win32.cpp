/*
 * Carries the Edit menu rules to the real window. OnMessage splits the traffic: control
 * notifications become events for Apply, which gathers the facts, asks EditItemChanges for the
 * changes and has Enable set each one in the menu. Menu and key commands go to OnCommand, which
 * acts on the element focused at that moment. Nothing about the current box is stored between
 * messages.
 */
#include "editing/edit_part_win32.h"

#include "base/commands.h"

namespace postvane {

namespace {

// Counted from zero in the menu bar. GetSubMenu goes by position, so a menu put in front of Edit
// means changing this number.
constexpr int kEditMenuPosition = 1;

using ctl::TextBox;

// Tells whether a paste would bring at least one character. The format being present is not
// enough, since the text under it may be empty, so the first character is looked at.
bool ClipboardHasText(HWND owner) {
    if (!IsClipboardFormatAvailable(CF_TEXT)) return false;
    // Another program may hold the clipboard for a moment; the format alone then has to do.
    if (!OpenClipboard(owner)) return true;
    bool text = false;
    // The handle stays the clipboard's own: it is locked and unlocked but not freed, and this must
    // be over before CloseClipboard.
    if (HANDLE data = GetClipboardData(CF_TEXT)) {
        if (const char* chars = static_cast<const char*>(GlobalLock(data))) {
            text = chars[0] != '\0';
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

std::string LocaleText(LCTYPE what) {
    char text[80] = {};
    GetLocaleInfoA(LOCALE_USER_DEFAULT, what, text, sizeof text);
    return text;
}

std::string TimeNow() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    return TimeText(now.wHour, now.wMinute, LocaleText(LOCALE_S1159), LocaleText(LOCALE_S2359));
}

std::string DateNow() {
    char text[80] = {};
    GetDateFormatA(LOCALE_USER_DEFAULT, DATE_SHORTDATE, nullptr, nullptr, text, sizeof text);
    return text;
}

}  // namespace

// Returns true just for a command this part has carried out. The opening of a menu is acted on but
// still reported as unhandled.
bool EditPart::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT&) {
    if (message == WM_INITMENUPOPUP) {
        // The message comes for each popup that opens, so comparing handles picks out the Edit
        // menu; its Insert submenu has another handle and is passed over.
        if (reinterpret_cast<HMENU>(wParam) == GetSubMenu(window_.Menu(), kEditMenuPosition))
            Apply(EditEvent::MenuOpen, GetFocus());
        return false;
    }
    if (message != WM_COMMAND) return false;
    // For a notification lParam is the control's handle; for menu items and accelerator keys it is
    // zero.
    if (lParam) {
        // Notifications go on to the window's other parts.
        OnNotification(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam));
        return false;
    }
    return OnCommand(LOWORD(wParam));
}

void EditPart::OnNotification(int id, int code, HWND control) {
    if (id == TextBox(1)) {
        if (code == EN_SETFOCUS) {
            Apply(EditEvent::SubjectFocus, control);
            // Entering the subject selects it, so typing replaces it.
            SendMessageA(control, EM_SETSEL, 0, -1);
        } else if (code == EN_KILLFOCUS) {
            Apply(EditEvent::SubjectBlur, control);
        } else if (code == EN_CHANGE) {
            Apply(EditEvent::SubjectChange, control);
        }
    } else if (id == TextBox(3)) {
        if (code == EN_SETFOCUS) Apply(EditEvent::BodyFocus, control);
        else if (code == EN_KILLFOCUS) Apply(EditEvent::BodyBlur, control);
        else if (code == EN_CHANGE) Apply(EditEvent::BodyChange, control);
    } else if (id == TextBox(0)) {
        if (code == EN_SETFOCUS) Apply(EditEvent::ConferenceFocus, control);
    } else if (id == ctl::Cmd(0) || id == ctl::Cmd(1) || id == ctl::ChkBox(0) || id == ctl::ChkBox(1)) {
        // A button sends BN_SETFOCUS to its parent only if it has the BS_NOTIFY style, so this
        // rule depends on how these controls are created.
        if (code == BN_SETFOCUS) Apply(EditEvent::ButtonFocus, control);
    }
}

bool EditPart::OnCommand(int id) {
    // The clipboard commands go to whichever element has the focus, as its own operations.
    const struct {
        // The index is the offset from mnu_EditCmds. All the messages go out with wParam 0, so
        // Select All sends EM_SETSEL with 0 and -1, which covers the whole text.
        int index;
        UINT message;
        LPARAM lParam;
    } kOperations[] = {{edit_item::kUndo, EM_UNDO, 0},   {edit_item::kCut, WM_CUT, 0},
                       {edit_item::kCopy, WM_COPY, 0},   {edit_item::kPaste, WM_PASTE, 0},
                       {edit_item::kDelete, WM_CLEAR, 0}, {edit_item::kSelectAll, EM_SETSEL, -1}};
    for (const auto& op : kOperations) {
        if (id != cmd::mnu_EditCmds + op.index) continue;
        // With no focused window nothing is sent, yet the command still counts as handled.
        if (HWND focus = GetFocus()) SendMessageA(focus, op.message, 0, op.lParam);
        return true;
    }
    switch (id) {
    case cmd::mnu_InsertCmds + 0:
        Insert(TimeNow());
        return true;
    case cmd::mnu_InsertCmds + 1:
        Insert(DateNow());
        return true;
    case cmd::mnu_InsertCmds + 2:
        Insert(window_.Settings().DefaultLoginName);
        return true;
    }
    return false;
}

// Text goes only into the subject or the body; with the focus elsewhere the command does nothing.
// It replaces the selection, or goes in at the caret if there is none, and TRUE lets the user undo
// it.
void EditPart::Insert(const std::string& text) {
    HWND focus = GetFocus();
    if (focus == window_.Item(TextBox(1)) || focus == window_.Item(TextBox(3)))
        SendMessageA(focus, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.c_str()));
}

// For MenuOpen the box is whatever has the focus, possibly null; for the other events it is the
// control that sent the notification.
void EditPart::Apply(EditEvent event, HWND box) {
    EditFacts facts;
    HWND subject = window_.Item(TextBox(1));
    HWND body = window_.Item(TextBox(3));
    if (event == EditEvent::MenuOpen) {
        facts.textBoxHasFocus = box && (box == subject || box == body);
        // The selection is asked for only once the box is known to be the subject or the body,
        // since the focused window may be null or not an edit control.
        if (facts.textBoxHasFocus) facts.hasSelection = !win::SelectionOf(box).Empty();
    } else {
        facts.canUndo = SendMessageA(box, EM_CANUNDO, 0, 0) != 0;
        facts.empty = GetWindowTextLengthA(box) == 0;
        // The two focus rules are the ones that use this fact, so the clipboard is not opened on
        // each keystroke.
        if (event == EditEvent::SubjectFocus || event == EditEvent::BodyFocus)
            facts.clipboardHasText = ClipboardHasText(window_.hwnd());
    }
    for (auto change : EditItemChanges(event, facts)) Enable(change.index, change.enabled);
}

void EditPart::Enable(int index, bool enabled) {
    UINT state = enabled ? MF_ENABLED : MF_GRAYED;
    if (index != edit_item::kInsert) {
        EnableMenuItem(window_.Menu(), static_cast<UINT>(cmd::mnu_EditCmds + index), MF_BYCOMMAND | state);
        return;
    }
    // The Insert submenu opens from a position; its items go with it, so their keys do too.
    EnableMenuItem(GetSubMenu(window_.Menu(), kEditMenuPosition), edit_item::kInsert, MF_BYPOSITION | state);
    // The count matches the three insert commands in OnCommand; another one has to be added in
    // both places.
    for (int i = 0; i < 3; ++i)
        EnableMenuItem(window_.Menu(), static_cast<UINT>(cmd::mnu_InsertCmds + i), MF_BYCOMMAND | state);
}

}  // namespace postvane
