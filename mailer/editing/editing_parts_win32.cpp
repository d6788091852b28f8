/*
 * Builds the window's editing and chrome parts and hands them over to the caller, who then owns
 * them. ToolbarPart, like EditPart and FindPart, keeps a reference to the window, so the window
 * must outlive the list.
 */
#include "editing/editing_parts_win32.h"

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
    explicit ToolbarPart(PartHost& window) : window_(window) {}
    bool OnMessage(UINT message, WPARAM, LPARAM, LRESULT&) override {
        // The move is only watched: the result is false, so it stays open to further handling.
        if (message == WM_MOUSEMOVE) window_.Toolbar().Apply(LooksOnMoveElsewhere());
        return false;
    }

private:
    PartHost& window_;
};

}  // namespace

// A new part takes effect in the window by being added to this list.
std::vector<std::unique_ptr<WindowPart>> EditingParts(PartHost& window) {
    std::vector<std::unique_ptr<WindowPart>> parts;
    parts.push_back(std::make_unique<EditPart>(window));
    parts.push_back(std::make_unique<FindPart>(window));
    parts.push_back(std::make_unique<ToolbarPart>(window));
    parts.push_back(std::make_unique<RunMenuPart>(window));
    parts.push_back(std::make_unique<HelpPart>(window));
    parts.push_back(std::make_unique<AboutPart>(window));
    return parts;
}

}  // namespace postvane
