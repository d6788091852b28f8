// The Edit menu of the main window: its commands on the focused box, the inserts, and the
// enabling rules applied on the boxes' events and when the menu opens.
#pragma once

#include "editing/window_part.h"
#include "editing/edit_menu.h"

namespace postvane {

class EditPart : public WindowPart {
public:
    explicit EditPart(PartHost& window) : window_(window) {}
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    void OnNotification(int id, int code, HWND control);
    bool OnCommand(int id);
    void Apply(EditEvent event, HWND box);
    void Enable(int index, bool enabled);
    void Insert(const std::string& text);

    PartHost& window_;
};

}  // namespace postvane
