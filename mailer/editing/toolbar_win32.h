// The toolbar strip Picture1 with its five picture buttons and the logo Cat.
#pragma once

#include "core/window_win32.h"

#include <array>

namespace postvane {

// A picture that acts as a button: it shows one of its looks and, when the mouse is pressed
// and released over it, sends its number as a command to the main window.
class PictureButton : public win::Window {
public:
    struct Looks {
        HBITMAP normal = nullptr;  // "default": flat, grey
        HBITMAP up = nullptr;      // raised, in colour
        HBITMAP down = nullptr;    // sunken, in colour
    };
    HWND Create(HWND parent, int id, int x, int y, const char* name);
    void Show(HBITMAP look);
    const Looks& looks() const { return looks_; }

protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    Looks looks_;
    HBITMAP shown_ = nullptr;
    bool pressed_ = false;
};

class ToolbarStrip : public win::Window {
public:
    static constexpr int kButtonWidth = 45;
    static constexpr int kButtonHeight = 40;

    HWND Create(HWND parent, int id, int x, int y, int width, int height);
    void ShowLogo(HICON picture);

protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    std::array<PictureButton, 5> buttons_;
    HWND cat_ = nullptr;
};

}  // namespace postvane
