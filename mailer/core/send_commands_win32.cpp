#include "core/send_commands_win32.h"

#include "core/body_lines_win32.h"
#include "base/commands.h"
#include "core/mail_dispatch.h"
#include "core/run_and_wait_win32.h"
#include "base/text_case_win32.h"
#include "settings/pickers_win32.h"
#include "settings/setup_dialog_win32.h"

namespace postvane {

namespace {

using ctl::TextBox;
using ctl::ChkBox;

// The message as the main window holds it.
class MainWindowMessage : public MessageView {
public:
    explicit MainWindowMessage(MainWindow& window) : window_(window) {}
    std::string Subject() override { return win::TextOf(window_.Item(TextBox(1))); }
    bool BodyIsEmpty() override { return GetWindowTextLengthA(window_.Item(TextBox(3))) == 0; }
    // The lines are read from the box once, when they are counted.
    int BodyLineCount() override {
        // Counting fills lines_, and BodyLine reads from that copy. The count must therefore come
        // first: before it lines_ is empty and at() throws for any index. Later edits in the box
        // show only after another count.
        lines_ = DisplayedLines(window_.Item(TextBox(3)));
        return static_cast<int>(lines_.size());
    }
    std::string BodyLine(int index) override { return lines_.at(static_cast<size_t>(index)); }
    bool IsPrivate() override { return IsDlgButtonChecked(window_.hwnd(), ChkBox(0)) == BST_CHECKED; }
    bool ReturnReceipt() override { return IsDlgButtonChecked(window_.hwnd(), ChkBox(1)) == BST_CHECKED; }
    std::string Conference() override { return win::TextOf(window_.Item(TextBox(0))); }
    std::string AttachmentName() override { return window_.AttachmentName(); }
    std::string AttachmentPath() override { return window_.AttachmentPath(); }
    void Hide() override { ShowWindow(window_.hwnd(), SW_HIDE); }
    void Show() override {
        ShowWindow(window_.hwnd(), SW_SHOW);
        SetForegroundWindow(window_.hwnd());
    }

private:
    MainWindow& window_;
    std::vector<std::string> lines_;
};

class UserListPickerWindow : public UserListSource {
public:
    UserListPickerWindow(MainWindow& window, UserListChoice& choice) : window_(window), choice_(choice) {}
    std::optional<std::string> ChooseUserList() override {
        // Two things must hold for a path to come back: the picker reports success and sentNow is
        // set. Otherwise the caller gets no list, though whatever the picker put into choice_
        // remains, since it refers to the userList_ of SendCommands.
        if (!BrowseFileList(window_.hwnd(), window_.Store(), choice_) || !choice_.sentNow) return std::nullopt;
        return choice_.path;
    }

private:
    MainWindow& window_;
    UserListChoice& choice_;
};

}  // namespace

void SendCommands::Send(void (*send)(SendServices&)) {
    sending_ = true;
    struct Done {
        bool& sending;
        ~Done() { sending = false; }
    } done{sending_};
    MainWindowMessage message(window_);
    UserListPickerWindow lists(window_, userList_);
    SendServices services{window_.Dialogues(), message, window_.JobFiles(), window_.Runner(), lists,
                          window_.Settings(), AnsiUpperCase};
    send(services);
}

void SendCommands::OpenPreferences() {
    SettingsBackend& store = window_.Store();
    PrefScr preferences;
    // The qualified name is needed: inside the class, OpenPreferences alone would find this method
    // and not the free function that fills the fields.
    preferences.fields = postvane::OpenPreferences(store, window_.Settings());
    bool saved = preferences.Run(window_.hwnd(), [&](const PreferenceFields& fields, Dialogue& boxes) {
        return SavePreferences(fields, store, boxes);
    });
    // The Run menu changes at once, but only after a save; a dialog left without saving leaves it
    // as it was.
    if (saved) window_.ShowRunMenu(preferences.fields.runMenu);
}

void SendCommands::AttachFile() {
    if (auto attachment = BrowseFiles(window_.hwnd(), window_.Store(), window_.Settings()))
        window_.SetAttachment(attachment->name, attachment->path);
}

// Ids that stand for the same action share one function, so menu and toolbar cannot drift apart.
std::function<void()> SendCommands::CommandFor(int id) {
    switch (id) {
    case cmd::mnu_SingleUser:
    case ctl::kSU:
        return [this] { Send(SendToSingleUser); };
    case cmd::mnu_SecPro:
    case ctl::kSEC:
        return [this] { Send(SendToSecurityProfile); };
    case cmd::mnu_List:
    case ctl::kLIST:
        return [this] { Send(SendToUserList); };
    case cmd::mnu_AttachFile:
    case ctl::Cmd(1):
    case ctl::kATT:
        return [this] { AttachFile(); };
    case cmd::mnu_Setup:
        return [this] { window_.OpenSetupDialog(); };
    case cmd::mnu_Pref:
        return [this] { OpenPreferences(); };
    }
    // An empty function tests as false, which is how OnMessage tells a foreign id from one of its
    // own.
    return {};
}

bool SendCommands::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    if (message != WM_COMMAND) return false;
    // From an element only its click counts; its other notifications are for the other parts.
    if (lParam && HIWORD(wParam) != BN_CLICKED) return false;
    // Menu commands arrive with lParam zero and so pass the click test above; the low word holds
    // the id in both cases.
    auto command = CommandFor(LOWORD(wParam));
    if (!command) return false;
    result = 0;
    // While a send waits for the runner the window is hidden; a command that still arrives (one
    // posted before it was hidden) starts nothing.
    if (!sending_) command();
    // A command ignored during a send still counts as handled.
    return true;
}

}  // namespace postvane
