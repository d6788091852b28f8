// The Help menu's two help commands: the help file shown by the system's help viewer.
#pragma once

#include "core/main_window_win32.h"
#include "editing/help_menu.h"

#include <string>

namespace postvane {

class WinHelpViewer : public HelpViewer {
public:
    WinHelpViewer(HWND owner, const std::string& file) : owner_(owner), file_(file) {}
    bool ShowContents() override;
    bool ShowPopup(int topic) override;

private:
    HWND owner_;
    const std::string& file_;
};

class HelpPart : public WindowPart {
public:
    explicit HelpPart(MainWindow& window) : window_(window) {}
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    MainWindow& window_;
};

}  // namespace postvane
