// frmMessage, the status window: an icon and one text, shown without blocking.
#pragma once

#include "ui/window_win32.h"

namespace rigwell {

class StatusWindow : public Dialog {
public:
    explicit StatusWindow(Win32Screen& screen);
    // Shown with the text, or given the new text when it is shown already; painted at once.
    void Show(const std::string& text, HWND owner);

private:
    void OnLoad() override;
};

enum StatusElement { kImgMsg = 101, kLblMsg };

}  // namespace rigwell
