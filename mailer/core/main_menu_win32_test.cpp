// The menu bar as the program builds it, read back from the system's menu.
#include "core/main_menu_win32.h"

#include "base/commands.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace postvane {
namespace {

// One line an item: indentation for the level, the text, and "(grey)" when disabled.
void Describe(HMENU menu, int depth, std::vector<std::string>& out) {
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        char text[128] = {};
        // Set up afresh for each item, because the call writes the length of the text back into
        // cch, which would shrink the room for the next one.
        MENUITEMINFOA info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_SUBMENU | MIIM_STRING;
        info.dwTypeData = text;
        info.cch = sizeof text;
        GetMenuItemInfoA(menu, static_cast<UINT>(i), TRUE, &info);
        std::string line(static_cast<size_t>(depth) * 2, ' ');
        // A separator has no text of its own, so it is written as "-", and without the grey mark
        // whatever state the system reports for it.
        bool separator = info.fType & MFT_SEPARATOR;
        line += separator ? "-" : text;
        if ((info.fState & MFS_GRAYED) && !separator) line += " (grey)";
        out.push_back(line);
        // The items of a submenu follow their parent at once, which gives the lines the same order
        // as the menu table.
        if (info.hSubMenu) Describe(info.hSubMenu, depth + 1, out);
    }
}

TEST(MenuBar, HasEveryCaptionShortcutAndSeparatorWithTheEditItemsGrey) {
    MenuBar menu = BuildMenuBar();
    std::vector<std::string> lines;
    Describe(menu.bar, 0, lines);
    // Under the grey "&Insert..." the three items are not grey themselves, as only their parent
    // starts disabled.
    const std::vector<std::string> expected = {
        "&File", "  &New Message", "  &Send To...", "    Single &User", "    Security &Profile", "    &List of Users",
        "  &Attach File...", "  -", "  E&xit",
        "&Edit", "  &Undo\tCtrl+Z (grey)", "  -", "  Cu&t\tCtrl+X (grey)", "  &Copy\tCtrl+C (grey)",
        "  &Paste\tCtrl+V (grey)", "  &Delete\tDel (grey)", "  -", "  &Find...\tCtrl+F (grey)", "  Find &Next\tF3 (grey)",
        "  -", "  Select &All\tCtrl+A (grey)", "  -", "  &Insert... (grey)", "    &Time\tF5", "    &Date\tF6",
        "    Default &Login Name\tF7",
        "&Run", "  Wc&Server     ", "  Wc&Online", "  Wc&Node", "  Wc&Local", "  -", "  Wc&Config", "  Wc&Menu",
        "  Wc&File", "  Wc&Draw", "  -", "  Wc&Repair",
        "&Options", "  Set&up...", "  &Preferences...", "  -", "  &Message Color", "    &Default", "    &Green on Black",
        "    &White on Black", "    &Black on White",
        "&Help", "  &Contents\tF1", "  -", "  &Techinal Support", "  -", "  &About Postvane...",
    };
    EXPECT_EQ(lines, expected);
    // Position 2, counted from 0, comes after File and Edit. The kept handle must be that very
    // menu, not a copy.
    EXPECT_EQ(GetSubMenu(menu.bar, 2), menu.run);
    // Separators at positions 4 and 9 count as items, so Wc&Repair is at 10 and its command is the
    // base plus 10.
    EXPECT_EQ(GetMenuItemID(menu.run, 10), static_cast<UINT>(cmd::mnu_Run_Item + 10));
    // This bar was never given to a window that would destroy it. The call takes the submenus with
    // it.
    DestroyMenu(menu.bar);
}

}  // namespace
}  // namespace postvane
