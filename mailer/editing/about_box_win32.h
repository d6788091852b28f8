// AboutBox: the program's name, logo and version, opened from Help without blocking the
// main window.
#pragma once

#include "editing/window_part.h"

namespace postvane {

class AboutBox : public win::Window {
public:
    AboutBox();
    ~AboutBox() override;
    // Shows the box over `owner`, or brings it to the front when it is open already.
    void Open(HWND owner);

protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void OnPaint();

    win::Font nameFont_;      // "MS Sans Serif" 18 point bold, Label(0) and Label(1)
    win::Font subtitleFont_;  // "MS Sans Serif" 9.75 point, Label(2)
    win::Icon logo_;
};

class AboutPart : public WindowPart {
public:
    explicit AboutPart(PartHost& window) : window_(window) {}
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    PartHost& window_;
    AboutBox box_;
};

}  // namespace postvane
