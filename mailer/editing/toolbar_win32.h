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
    HWND Create(ToolbarStrip& strip, int index, int id, int x, const char* name);
    void Show(Look look);

protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    bool Inside(LPARAM point) const;

    ToolbarStrip* strip_ = nullptr;
    int index_ = 0;
    std::array<win::Bitmap, 3> looks_;  // by Look
    HBITMAP shown_ = nullptr;
    bool pressed_ = false;
};

class ToolbarStrip : public win::Window {
public:
    static constexpr int kButtonWidth = 45;
    static constexpr int kButtonHeight = 40;

    HWND Create(HWND parent, int id, int x, int y, int width, int height);
    void ShowLogo(HICON picture);
    void Apply(const std::vector<LookChange>& changes);

protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    std::array<PictureButton, kToolbarButtons> buttons_;
    HWND cat_ = nullptr;
};

}  // namespace postvane
