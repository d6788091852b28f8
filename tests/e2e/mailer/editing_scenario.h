// Scenarios of the editor, Find and the window's chrome: the program started with a board
// logon, driven with real keys and the real mouse.
#pragma once

#include "mail_scenario.h"

#include <windows.h>

#include <chrono>
#include <ostream>
#include <string>

namespace postvane::e2e_test {

using namespace std::chrono_literals;

class EditingScenario : public MailScenario {
protected:
    // Started with a logon saved, in front, the focus in the subject box.
    bool StartReady() {
        if (!MailScenario::StartReady()) return false;
        return e2e::Activate(main) && e2e::WaitFor([&] { return FocusedId() == TextBox(1); });
    }

    bool ClickInto(int id) {
        POINT at = e2e::CenterOf(Element(id));
        e2e::MouseDown(at);
        e2e::MouseUp(at);
        return e2e::WaitFor([&] { return FocusedId() == id; });
    }

    // How a choice from the menu bar went.
    enum class Menu {
        NotOpened,  // the menu did not open: nothing was chosen
        Closed,     // the menu closed on the item's letter
        LeftOpen,   // it stayed open (a greyed submenu does not open) and was closed with Esc
    };
    friend std::ostream& operator<<(std::ostream& out, Menu m) {
        return out << (m == Menu::NotOpened ? "not opened" : m == Menu::Closed ? "closed" : "left open");
    }

    // Opens a menu of the bar with Alt and its letter and presses the letters of `items` (a
    // submenu's, then its item's); returns once the menu has closed.
    Menu ChooseFromMenu(char menu, const std::string& items) {
        e2e::Key(static_cast<WORD>(menu), VK_MENU);
        if (!e2e::WaitFor([&] { return e2e::OpenPopupMenu(app.Id()) != nullptr; }, 2s)) return Menu::NotOpened;
        for (char item : items) e2e::Key(static_cast<WORD>(item));
        if (e2e::Settle(main) && !e2e::OpenPopupMenu(app.Id())) return Menu::Closed;
        e2e::Key(VK_ESCAPE);
        e2e::Key(VK_ESCAPE);
        e2e::WaitFor([&] { return e2e::OpenPopupMenu(app.Id()) == nullptr; }, 2s);
        return Menu::LeftOpen;
    }

    // True when `holds` is true once the program has handled everything it was given: for
    // effects that must not come.
    template <class F>
    bool Settled(F holds) {
        return e2e::Settle(main) && holds();
    }

    void ShotOf(HWND window, const std::string& name) const {
        std::filesystem::path folder = std::filesystem::path(E2E_BUILD_DIR) / "e2e-shots";
        std::filesystem::create_directories(folder);
        e2e::SavePng(e2e::CaptureWindow(window), folder / (name + ".png"));
    }
};

}  // namespace postvane::e2e_test
