// The toolbar strip Picture1 with its five picture buttons and the logo Cat.
#pragma once

#include "base/window_win32.h"
#include "editing/toolbar_looks.h"

#include <array>

namespace postvane {

class ToolbarStrip;

// A picture that acts as a button: it shows one of its three looks and, when the mouse is
// pressed and released over it, sends its number as a command to the main window.
class PictureButton : public win::Window {
public:
    // `x` is the place in the strip's layout; `name` names the button and its looks.
    HWND Create(ToolbarStrip& strip, int index, int id, int x, const char* name);
    void Show(Look look);

protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    bool Inside(LPARAM point) const;
    // The look's picture, loaded the first time it is shown.
    HBITMAP Picture(Look look);

    ToolbarStrip* strip_ = nullptr;
    int index_ = 0;
    const char* name_ = "";
    std::array<win::Bitmap, 3> looks_;  // by Look
    Look shown_ = Look::Default;
    bool pressed_ = false;
};

class ToolbarStrip : public win::Window {
public:
    // Sizes in the layout: the picture buttons and the logo inside its border.
    static constexpr int kButtonWidth = 45;
    static constexpr int kButtonHeight = 40;
    static constexpr int kLogoSize = 32;

    // `place` in the parent's client area, on the screen.
    HWND Create(HWND parent, int id, const RECT& place);
    void ShowLogo(HICON picture);
    void Apply(const std::vector<LookChange>& changes);

protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    std::array<PictureButton, kToolbarButtons> buttons_;
    HWND cat_ = nullptr;
};

}  // namespace postvane
