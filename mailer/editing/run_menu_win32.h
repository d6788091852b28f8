// The Run menu's commands in the main window.
#pragma once

#include "editing/window_part.h"
#include "editing/run_menu.h"

namespace postvane {

// Starts a program by its path, in a normal active window, and lets it run.
class Win32ProgramStarter : public ProgramStarter {
public:
    bool Start(const std::string& program) override;
};

class RunMenuPart : public WindowPart {
public:
    explicit RunMenuPart(PartHost& window) : window_(window) {}
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    PartHost& window_;
    Win32ProgramStarter starter_;
};

}  // namespace postvane
