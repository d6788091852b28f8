// The menu bar made from the menu table.
#pragma once

#include <windows.h>

namespace postvane {

struct MenuBar {
    HMENU bar = nullptr;
    HMENU run = nullptr;  // the Run menu, kept while it is out of the bar
};

// The whole bar with the Run menu in it and the Edit items disabled.
MenuBar BuildMenuBar();

}  // namespace postvane
