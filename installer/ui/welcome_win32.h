// frmWelcome, the modal greeting with OK and Exit.
#pragma once

#include "ui/window_win32.h"

namespace rigwell {

class WelcomeDialog : public Dialog {
public:
    explicit WelcomeDialog(Win32Screen& screen);

private:
    void OnLoad() override;
    void OnCommand(int id) override;
    void OnClose() override;
};

// Element ids: cmdOK and cmdExit are the dialog's default and cancel buttons.
enum WelcomeElement {
    kCmdOK = IDOK,
    kCmdExit = IDCANCEL,
    kLblWelcome = 101,
    kLblRunning,
    kImgWelcome,
    kShpWelcome,
};

}  // namespace rigwell
