// The main window's part for sending: the three sends (menu and toolbar), the attachment
// (menu, button and toolbar), and Options > Setup and Preferences.
#pragma once

#include "core/mail_dispatch.h"
#include "core/main_window_win32.h"
#include "settings/pickers.h"

#include <functional>

namespace postvane {

class SendCommands : public WindowPart {
public:
    explicit SendCommands(MainWindow& window) : window_(window) {}
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    // What a command of ours does; empty for a command that is not ours.
    std::function<void()> CommandFor(int id);
    void Send(void (*send)(SendServices&));
    void AttachFile();
    void OpenPreferences();

    MainWindow& window_;
    UserListChoice userList_;  // kept for the program's run
    bool sending_ = false;     // a send waits for the runner while handling messages
};

}  // namespace postvane
