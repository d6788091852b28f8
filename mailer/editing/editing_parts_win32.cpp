#include "editing/editing_parts_win32.h"

#include "core/main_window_win32.h"
#include "editing/about_box_win32.h"
#include "editing/edit_part_win32.h"
#include "editing/find_win32.h"
#include "editing/help_win32.h"
#include "editing/run_menu_win32.h"

#include <memory>

namespace postvane {

namespace {

// The pointer over the window outside the strip flattens every picture button.
class ToolbarPart : public WindowPart {
public:
    explicit ToolbarPart(MainWindow& window) : window_(window) {}
    bool OnMessage(UINT message, WPARAM, LPARAM, LRESULT&) override {
        if (message == WM_MOUSEMOVE) window_.Toolbar().Apply(LooksOnMoveElsewhere());
        return false;
    }

private:
    MainWindow& window_;
};

}  // namespace

void AddEditingParts(MainWindow& window) {
    window.AddPart(std::make_unique<EditPart>(window));
    window.AddPart(std::make_unique<FindPart>(window));
    window.AddPart(std::make_unique<ToolbarPart>(window));
    window.AddPart(std::make_unique<RunMenuPart>(window));
    window.AddPart(std::make_unique<HelpPart>(window));
    window.AddPart(std::make_unique<AboutPart>(window));
}

}  // namespace postvane
