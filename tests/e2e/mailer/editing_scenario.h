// Scenarios of the editor, Find and the window's chrome: the program started with a board
// logon, driven with real keys and the real mouse.
#pragma once

#include "mail_scenario.h"

#include <windows.h>

#include <chrono>
#include <string>

namespace postvane::e2e_test {

using namespace std::chrono_literals;

class EditingScenario : public MailScenario {
protected:
    // Started with a logon saved, in front, the focus in the subject box.
    bool StartReady() {
        if (!MailScenario::StartReady()) return false;
        e2e::Activate(main);
        return e2e::WaitFor([&] { return FocusedId() == TextBox(1); });
    }

    bool ClickInto(int id) {
        POINT at = e2e::CenterOf(Element(id));
        e2e::MouseDown(at);
        e2e::MouseUp(at);
        return e2e::WaitFor([&] { return FocusedId() == id; });
    }

    // Opens a menu of the bar with Alt and its letter and presses an item's letter; returns
    // once the menu has closed.
    void ChooseFromMenu(char menu, const std::string& items) {
        e2e::Key(static_cast<WORD>(menu), VK_MENU);
        e2e::WaitFor([&] { return e2e::OpenPopupMenu(app.Id()) != nullptr; }, 2s);
        for (char item : items) e2e::Key(static_cast<WORD>(item));
        // A greyed submenu does not open and leaves its menu open.
        if (!e2e::WaitFor([&] { return e2e::OpenPopupMenu(app.Id()) == nullptr; }, 500ms)) {
            e2e::Key(VK_ESCAPE);
            e2e::Key(VK_ESCAPE);
            e2e::WaitFor([&] { return e2e::OpenPopupMenu(app.Id()) == nullptr; }, 2s);
        }
    }

    // True when `holds` stays true for a while: for effects that must not come.
    template <class F>
    static bool Stays(F holds, e2e::Millis wait = 300ms) {
        return !e2e::WaitFor([&] { return !holds(); }, wait);
    }

    void ShotOf(HWND window, const std::string& name) const {
        std::filesystem::path folder = std::filesystem::path(E2E_BUILD_DIR) / "e2e-shots";
        std::filesystem::create_directories(folder);
        e2e::SavePng(e2e::CaptureWindow(window), folder / (name + ".png"));
    }
};

}  // namespace postvane::e2e_test
