// A window shown modally over its owner with a loop of its own: created when opened, the owner
// disabled while it is up, destroyed when closed. Enter is IDOK, Esc and closing are IDCANCEL.
#pragma once

#include "base/dialogue_win32.h"
#include "base/window_win32.h"

namespace postvane::win {

class ModalWindow : public Window {
public:
    // Creates the window over `owner` with a client area of this size in the layout (pixels at
    // 96 dots per inch), shows it and returns once it is closed. A WM_QUIT met meanwhile ends
    // the loop and is posted again for the caller's loop. False when the window could not be
    // created.
    bool RunModal(HWND owner, const char* className, const char* caption, int clientWidth, int clientHeight);
    // Message boxes owned by this window, so they are modal over it.
    Dialogue& Boxes() { return boxes_; }

protected:
    // Fills the window once it exists, before it is shown.
    virtual void OnOpen() = 0;
    virtual void OnCommand(int id, int notification, HWND control) = 0;
    // The element that has the focus when the window opens: the first one of the Tab order.
    virtual HWND FirstFocus() { return GetNextDlgTabItem(hwnd(), nullptr, FALSE); }
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void Close() { closed_ = true; }
    HWND Item(int id) const { return GetDlgItem(hwnd(), id); }

private:
    Win32Dialogue boxes_;
    bool closed_ = false;
    HWND lastFocus_ = nullptr;
};

}  // namespace postvane::win
