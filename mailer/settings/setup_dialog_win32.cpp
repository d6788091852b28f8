/*
 * Shows the Setup and Preferences dialogs as modal windows whose controls are laid out in constant
 * tables. Run makes a window that refers to the dialog object and to the caller's save step, then
 * blocks until the window closes. Fields travel from the dialog object into the controls on
 * opening, and back again on Save, when the save step decides whether the window closes. Cancel in
 * Setup has to pass the logon check first, while Cancel in Preferences closes at once. Run returns
 * true only after a save that succeeded.
 */
#include "settings/setup_dialog_win32.h"

#include "base/modal_window_win32.h"
#include "settings/dialog_ids.h"
#include "settings/pickers_win32.h"

#include <utility>

namespace postvane {

namespace {

using win::Element;

constexpr DWORD kEdit = WS_TABSTOP | ES_AUTOHSCROLL;
constexpr DWORD kButton = WS_TABSTOP | BS_PUSHBUTTON;

// ---- SetupScr -----------------------------------------------------------------------------

constexpr int SetupTextBox(int i) { return setup_scr::kSetupTextBox + i; }
// Ids count up from a base, so box 2 is the base plus 2. The focus handling in OnCommand relies on
// the boxes being consecutive.
constexpr int SetupLabel(int i) { return setup_scr::kSetupLabel + i; }

// Places inside the frames are counted from the frame's corner.
constexpr POINT kLogon{17, 18};
// For example, the path box lies at 18 + 111 = 129 across and 125 + 20 = 145 down in the window.
// Moving a frame's corner moves its contents along.
constexpr POINT kFolders{18, 125};

// Save and Cancel carry the standard ids IDOK and IDCANCEL, which OnCommand switches on. The texts
// start empty and are filled in by OnOpen.
constexpr Element kSetupElements[] = {
    {"Frame(0)", "BUTTON", setup_scr::kFrame + 0, kLogon.x, kLogon.y, 386, 91, " Logon ", BS_GROUPBOX},
    {"SetupLabel(0)", "STATIC", SetupLabel(0), kLogon.x + 12, kLogon.y + 26, 120, 16, "Default Login Name", SS_LEFT},
    {"SetupTextBox(0)", "EDIT", SetupTextBox(0), kLogon.x + 137, kLogon.y + 23, 226, 21, "", kEdit, WS_EX_CLIENTEDGE},
    {"SetupLabel(1)", "STATIC", SetupLabel(1), kLogon.x + 12, kLogon.y + 54, 120, 16, "Default Login Password",
     SS_LEFT},
    {"SetupTextBox(1)", "EDIT", SetupTextBox(1), kLogon.x + 137, kLogon.y + 51, 225, 21, "", kEdit | ES_PASSWORD,
     WS_EX_CLIENTEDGE},
    {"Frame(1)", "BUTTON", setup_scr::kFrame + 1, kFolders.x, kFolders.y, 387, 55, " Folders ", BS_GROUPBOX},
    {"SetupLabel(2)", "STATIC", SetupLabel(2), kFolders.x + 12, kFolders.y + 23, 95, 16, "Path to Wildcat!5", SS_LEFT},
    {"SetupTextBox(2)", "EDIT", SetupTextBox(2), kFolders.x + 111, kFolders.y + 20, 239, 21, "", kEdit,
     WS_EX_CLIENTEDGE},
    {"Cmd(2)", "BUTTON", setup_scr::kCmd2, kFolders.x + 357, kFolders.y + 19, 22, 22, "...", kButton},
    {"Cmd(0)", "BUTTON", IDOK, 237, 194, 66, 23, "&Save", kButton | BS_DEFPUSHBUTTON},
    {"Cmd(1)", "BUTTON", IDCANCEL, 315, 194, 66, 23, "&Cancel", kButton},
};

// Keeps references to the dialog object and the save step, so it must not outlive the Run call
// that creates it.
class SetupWindow : public win::ModalWindow {
public:
    SetupWindow(SetupScr& dialog, const SaveStep<SetupFields>& save) : dialog_(dialog), save_(save) {}
    bool Saved() const { return saved_; }

protected:
    void OnOpen() override {
        win::CreateElements(hwnd(), kSetupElements, win::DefaultFont());
        // The control has to exist first, so this follows CreateElements. It sets the mask to an
        // asterisk in place of the control's own default.
        SendMessageA(Item(SetupTextBox(1)), EM_SETPASSWORDCHAR, '*', 0);
        const SetupFields& f = dialog_.fields;
        // The pairs refer to the field strings without copying them, which is fine because the
        // list is used up on the next line.
        const std::pair<int, const std::string&> texts[] = {
            {SetupTextBox(0), f.loginName}, {SetupTextBox(1), f.password}, {SetupTextBox(2), f.wcPath}};
        for (const auto& [id, text] : texts) SetWindowTextA(Item(id), text.c_str());
    }
    void OnCommand(int id, int notification, HWND) override {
        switch (id) {
        case IDOK:
            // The fields are taken from the controls before the save step runs, so the step sees
            // what was typed. After a refusal the window stays open with that text.
            dialog_.fields = Fields();
            if (save_(dialog_.fields, Boxes())) {
                saved_ = true;
                Close();
            }
            return;
        case IDCANCEL:
            // The check applies to what is on screen, not to the values the dialog opened with.
            // Closing this way leaves saved_ as it was, so Run returns false.
            dialog_.fields = Fields();
            if (CancelSetup(dialog_.fields, Boxes())) Close();
            return;
        case setup_scr::kCmd2:
            // If no folder comes back, the path box keeps its text. A chosen folder only fills the
            // box and is not stored until Save.
            if (auto folder = BrowseFolders(hwnd())) SetWindowTextA(Item(SetupTextBox(2)), folder->c_str());
            return;
        }
        // Entering any of the three boxes selects the whole text of each, so typing replaces it.
        if (notification == EN_SETFOCUS && id >= SetupTextBox(0) && id <= SetupTextBox(2))
            for (int i = 0; i < 3; ++i) SendMessageA(Item(SetupTextBox(i)), EM_SETSEL, 0, -1);
    }

private:
    // The order must follow the members of SetupFields, since the values are matched by position.
    SetupFields Fields() const {
        return {win::TextOf(Item(SetupTextBox(0))), win::TextOf(Item(SetupTextBox(1))),
                win::TextOf(Item(SetupTextBox(2)))};
    }

    SetupScr& dialog_;
    // A reference, not a copy: the step belongs to Run's caller and lives at least as long as the
    // modal loop.
    const SaveStep<SetupFields>& save_;
    bool saved_ = false;
};

// ---- PrefScr ------------------------------------------------------------------------------

constexpr POINT kUpload{11, 10};
constexpr POINT kRunMenu{12, 79};

// The same scheme as the Setup table: places inside a frame are added to its corner, so the check
// box lies at 12 + 119 = 131 across and 79 + 21 = 100 down.
constexpr Element kPrefElements[] = {
    {"Frame(0)", "BUTTON", pref_scr::kFrame + 0, kUpload.x, kUpload.y, 370, 53, " Default Upload Folder ",
     BS_GROUPBOX},
    {"TextBox(0)", "EDIT", pref_scr::kTextBox0, kUpload.x + 13, kUpload.y + 21, 326, 21, "", kEdit, WS_EX_CLIENTEDGE},
    {"Cmd(2)", "BUTTON", pref_scr::kCmd2, kUpload.x + 343, kUpload.y + 20, 22, 22, "... ", kButton},
    {"Frame(1)", "BUTTON", pref_scr::kFrame + 1, kRunMenu.x, kRunMenu.y, 370, 53, " Run Menu ", BS_GROUPBOX},
    {"ChkBox", "BUTTON", pref_scr::kChkBox, kRunMenu.x + 119, kRunMenu.y + 21, 209, 16,
     " Add the Run Menu to Menu Bar", WS_TABSTOP | BS_AUTOCHECKBOX},
    {"Cmd(0)", "BUTTON", IDOK, 241, 150, 62, 23, "&Save", kButton | BS_DEFPUSHBUTTON},
    {"Cmd(1)", "BUTTON", IDCANCEL, 314, 150, 62, 23, "&Cancel", kButton},
};

// Works like SetupWindow, but without a check on empty fields, so an empty folder can be saved.
class PrefWindow : public win::ModalWindow {
public:
    PrefWindow(PrefScr& dialog, const SaveStep<PreferenceFields>& save) : dialog_(dialog), save_(save) {}
    bool Saved() const { return saved_; }

protected:
    void OnOpen() override {
        win::CreateElements(hwnd(), kPrefElements, win::DefaultFont());
        SetWindowTextA(Item(pref_scr::kTextBox0), dialog_.fields.uploadFolder.c_str());
        // The box toggles itself when clicked (BS_AUTOCHECKBOX), so its state is set here and not
        // looked at again until Save.
        CheckDlgButton(hwnd(), pref_scr::kChkBox, dialog_.fields.runMenu ? BST_CHECKED : BST_UNCHECKED);
    }
    void OnCommand(int id, int, HWND) override {
        switch (id) {
        case IDOK:
            dialog_.fields = {win::TextOf(Item(pref_scr::kTextBox0)),
                              IsDlgButtonChecked(hwnd(), pref_scr::kChkBox) == BST_CHECKED};
            if (save_(dialog_.fields, Boxes())) {
                saved_ = true;
                Close();
            }
            return;
        case IDCANCEL:
            // Nothing is read from the controls, so edits made since opening or since the last
            // refused Save are dropped.
            Close();
            return;
        case pref_scr::kCmd2:
            if (auto folder = UploadFolder(hwnd())) SetWindowTextA(Item(pref_scr::kTextBox0), folder->c_str());
            return;
        }
    }

private:
    PrefScr& dialog_;
    const SaveStep<PreferenceFields>& save_;
    bool saved_ = false;
};

}  // namespace

bool SetupScr::Run(HWND owner, const SaveStep<SetupFields>& save) {
    // The window is local and RunModal returns only when it has closed, so the references it holds
    // stay valid and Saved gives the final outcome.
    SetupWindow window(*this, save);
    window.RunModal(owner, setup_scr::kClassName, "Postvane Setup", 421, 229);
    return window.Saved();
}

bool PrefScr::Run(HWND owner, const SaveStep<PreferenceFields>& save) {
    // As in Setup, the result is false unless the save step accepted the fields; the fields
    // themselves stay in this object for the caller.
    PrefWindow window(*this, save);
    window.RunModal(owner, pref_scr::kClassName, "Preferences...", 393, 188);
    return window.Saved();
}

}  // namespace postvane
