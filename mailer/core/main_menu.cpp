/*
 * The bar is one flat constant table in which the depth of an entry, not nesting, gives the tree:
 * the entries of a menu follow it directly, one level deeper. MainMenu hands out a view of the
 * table for building the real menu, and ItemText joins caption and shortcut label for display.
 * ShortcutCommand searches the same rows for a pressed key, so what the menu shows and what the
 * keyboard does have one source.
 */
#include "core/main_menu.h"

#include "base/commands.h"

namespace postvane {

namespace {

using namespace cmd;

// `k` has to be the capital letter, because a letter key's virtual-key code is its upper-case
// ASCII code. A lower-case 'v' would be 0x76, which is the code of F7.
constexpr Shortcut Ctrl(char k, const char* text) { return {static_cast<unsigned>(k), true, text}; }
constexpr Shortcut Key(unsigned k, const char* text) { return {k, false, text}; }
constexpr Shortcut None{};

// Order is structure: an entry opens a submenu when the next one is deeper, as "&Insert..." at
// depth 1 does before "&Time" at depth 2. In the Edit and Run groups a separator takes up a
// command number too, so moving a row there shifts the numbers after it.
constexpr MenuEntry kMenu[] = {
    {0, 0, "&File", None, false},
    {1, mnu_New, "&New Message", None, false},
    {1, 0, "&Send To...", None, false},
    {2, mnu_SingleUser, "Single &User", None, false},
    {2, mnu_SecPro, "Security &Profile", None, false},
    {2, mnu_List, "&List of Users", None, false},
    {1, mnu_AttachFile, "&Attach File...", None, false},
    {1, 0, "-", None, false},
    {1, mnu_Exit, "E&xit", None, false},

    {0, 0, "&Edit", None, false},
    {1, mnu_EditCmds + 0, "&Undo", Ctrl('Z', "Ctrl+Z"), true},
    {1, mnu_EditCmds + 1, "-", None, false},
    {1, mnu_EditCmds + 2, "Cu&t", Ctrl('X', "Ctrl+X"), true},
    {1, mnu_EditCmds + 3, "&Copy", Ctrl('C', "Ctrl+C"), true},
    {1, mnu_EditCmds + 4, "&Paste", Ctrl('V', "Ctrl+V"), true},
    {1, mnu_EditCmds + 5, "&Delete", Key(key::kDelete, "Del"), true},
    {1, mnu_EditCmds + 6, "-", None, false},
    {1, mnu_EditCmds + 7, "&Find...", Ctrl('F', "Ctrl+F"), true},
    {1, mnu_EditCmds + 8, "Find &Next", Key(key::kF3, "F3"), true},
    {1, mnu_EditCmds + 9, "-", None, false},
    {1, mnu_EditCmds + 10, "Select &All", Ctrl('A', "Ctrl+A"), true},
    {1, mnu_EditCmds + 11, "-", None, false},
    {1, mnu_EditCmds + 12, "&Insert...", None, true},
    {2, mnu_InsertCmds + 0, "&Time", Key(key::kF5, "F5"), false},
    {2, mnu_InsertCmds + 1, "&Date", Key(key::kF6, "F6"), false},
    {2, mnu_InsertCmds + 2, "Default &Login Name", Key(key::kF7, "F7"), false},

    {0, 0, "&Run", None, false},
    {1, mnu_Run_Item + 0, "Wc&Server     ", None, false},
    {1, mnu_Run_Item + 1, "Wc&Online", None, false},
    {1, mnu_Run_Item + 2, "Wc&Node", None, false},
    {1, mnu_Run_Item + 3, "Wc&Local", None, false},
    {1, mnu_Run_Item + 4, "-", None, false},
    {1, mnu_Run_Item + 5, "Wc&Config", None, false},
    {1, mnu_Run_Item + 6, "Wc&Menu", None, false},
    {1, mnu_Run_Item + 7, "Wc&File", None, false},
    {1, mnu_Run_Item + 8, "Wc&Draw", None, false},
    {1, mnu_Run_Item + 9, "-", None, false},
    {1, mnu_Run_Item + 10, "Wc&Repair", None, false},

    {0, 0, "&Options", None, false},
    {1, mnu_Setup, "Set&up...", None, false},
    {1, mnu_Pref, "&Preferences...", None, false},
    {1, 0, "-", None, false},
    {1, 0, "&Message Color", None, false},
    {2, mnu_Color + 0, "&Default", None, false},
    {2, mnu_Color + 1, "&Green on Black", None, false},
    {2, mnu_Color + 2, "&White on Black", None, false},
    {2, mnu_Color + 3, "&Black on White", None, false},

    {0, 0, "&Help", None, false},
    {1, mnu_Contents, "&Contents", Key(key::kF1, "F1"), false},
    {1, 0, "-", None, false},
    {1, mnu_Tech, "&Techinal Support", None, false},
    {1, 0, "-", None, false},
    {1, mnu_About, "&About Postvane...", None, false},
};

}  // namespace

std::span<const MenuEntry> MainMenu() { return kMenu; }

std::string ItemText(const MenuEntry& entry) {
    std::string text = entry.caption;
    // A null label means no shortcut, and appending a null pointer to the string would be
    // undefined.
    if (entry.shortcut.text) {
        text += '\t';
        text += entry.shortcut.text;
    }
    return text;
}

int ShortcutCommand(unsigned virtualKey, bool ctrl) {
    // The first matching row wins. Ctrl has to match exactly, so Ctrl+F3 finds nothing, while
    // Shift plays no part in the comparison.
    for (const auto& e : kMenu)
        if (e.shortcut.key && e.shortcut.key == virtualKey && e.shortcut.ctrl == ctrl) return e.command;
    return 0;
}

}  // namespace postvane
