// The main window's editing and chrome: the Edit menu, Find, the toolbar's looks, the Run
// menu, help and the About box.
#pragma once

namespace postvane {

class MainWindow;

void AddEditingParts(MainWindow& window);

}  // namespace postvane
