// The Help menu's two help commands: the help file shown by the system's help viewer.
#pragma once

#include "editing/window_part.h"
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
    explicit HelpPart(PartHost& window) : window_(window) {}
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    PartHost& window_;
};

}  // namespace postvane
