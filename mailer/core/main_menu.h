// The main window's menu bar as a table: captions, shortcuts and separators in order.
#pragma once

#include <span>
#include <string>

namespace postvane {

// Virtual-key codes of the shortcuts (the platform's values).
namespace key {
inline constexpr unsigned kDelete = 0x2E;
inline constexpr unsigned kF1 = 0x70;
inline constexpr unsigned kF3 = 0x72;
inline constexpr unsigned kF5 = 0x74;
inline constexpr unsigned kF6 = 0x75;
inline constexpr unsigned kF7 = 0x76;
}  // namespace key

struct Shortcut {
    unsigned key = 0;  // 0: none
    bool ctrl = false;
    const char* text = nullptr;  // as the menu shows it
};

struct MenuEntry {
    int depth;            // 0: a menu of the bar; 1: its items; 2: items of a submenu
    int command;          // 0 for a menu or submenu that opens, and for separators
    const char* caption;  // "-" is a separator
    Shortcut shortcut;
    bool startsDisabled;
};

std::span<const MenuEntry> MainMenu();

// Position of the Run menu in the bar while it is shown.
inline constexpr int kRunMenuPosition = 2;

// "caption" or "caption<TAB>shortcut", as a menu item's text.
std::string ItemText(const MenuEntry& entry);

// The command whose shortcut is this key, or 0.
int ShortcutCommand(unsigned virtualKey, bool ctrl);

}  // namespace postvane
