// frmRigwell: the borderless full-screen backdrop behind every dialog, fading from light to
// dark blue with the title and its shadow. Its drawing is kept in a bitmap and repainted from it.
#pragma once

#include "ui/window_win32.h"

#include <memory>

namespace rigwell {

class Backdrop : public FormWindow {
public:
    explicit Backdrop(Win32Screen& screen);
    ~Backdrop() override;

    // Caption, show, paint, repaint.
    void Show(const std::string& caption);
    void Unload() override;

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
    LRESULT Handle(UINT message, WPARAM wparam, LPARAM lparam);
    void DrawBackdrop();

    Font font_;
    std::unique_ptr<Canvas> drawing_;
};

// The elements of the backdrop: lblDDE, the invisible label through which the installer
// talks to Program Manager.
inline constexpr int kLblDDE = 1;

}  // namespace rigwell
