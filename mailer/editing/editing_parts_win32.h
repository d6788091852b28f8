// The main window's editing and chrome: the Edit menu, Find, the toolbar's looks, the Run
// menu, help and the About box.
#pragma once

#include "editing/window_part.h"

#include <memory>
#include <vector>

namespace postvane {

std::vector<std::unique_ptr<WindowPart>> EditingParts(PartHost& window);

}  // namespace postvane
