/*
 * Turns the flat menu table into system menus by recursion on depth: a call of AppendLevel takes
 * the entries of one level and returns the index at which its caller goes on. BuildMenuBar starts
 * it at depth 0, and the handle of the Run menu is picked out on the way by its position.
 */
#include "core/main_menu_win32.h"

#include "core/main_menu.h"

namespace postvane {

namespace {

// Appends the entries of one menu level starting at `i`; returns the index after them.
size_t AppendLevel(HMENU menu, std::span<const MenuEntry> entries, size_t i, int depth, MenuBar& out) {
    while (i < entries.size() && entries[i].depth == depth) {
        const MenuEntry& e = entries[i];
        UINT grey = e.startsDisabled ? MF_GRAYED : 0;
        bool opens = i + 1 < entries.size() && entries[i + 1].depth > depth;
        if (opens) {
            HMENU sub = CreatePopupMenu();
            i = AppendLevel(sub, entries, i + 1, depth + 1, out);
            AppendMenuA(menu, MF_POPUP | MF_STRING | grey, reinterpret_cast<UINT_PTR>(sub), e.caption);
            // Counted after the append: File and Edit come first, so the third menu makes the
            // count 3, which is kRunMenuPosition + 1.
            if (depth == 0 && out.run == nullptr && GetMenuItemCount(menu) == kRunMenuPosition + 1) out.run = sub;
        } else if (e.caption[0] == '-' && e.caption[1] == '\0') {
            AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
            ++i;
        } else {
            AppendMenuA(menu, MF_STRING | grey, static_cast<UINT_PTR>(e.command), ItemText(e).c_str());
            ++i;
        }
    }
    return i;
}

}  // namespace

MenuBar BuildMenuBar() {
    MenuBar out;
    out.bar = CreateMenu();
    AppendLevel(out.bar, MainMenu(), 0, 0, out);
    return out;
}

}  // namespace postvane
