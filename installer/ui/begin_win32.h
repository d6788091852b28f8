// frmBegin, the modal dialog with the picture button that starts the installation.
#pragma once

#include "ui/begin.h"
#include "ui/window_win32.h"

namespace rigwell {

class BeginDialog : public Dialog {
public:
    explicit BeginDialog(Win32Screen& screen);

private:
    void OnLoad() override;
    void OnCommand(int id) override;
    void OnClose() override;
    void OnPaint(HDC dc) override;
    bool OnControlMessage(int id, UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result) override;

    // The picture's place in its container, in pixels.
    POINT PicturePosition() const;
    bool PointInPicture(POINT inContainer) const;
    void DrawButtonFrame(bool focused);
    void SetButtonFocus(bool takeFocus, bool redraw);
    void React(const ButtonReaction& reaction);
    void PressButton();
    void ReleaseButton();

    PictureButton button_;
    bool focused_ = false;
    Bitmap picture_;
    SIZE pictureSize_{};
    std::vector<FrameStroke> frame_;
};

// Element ids. No button is the dialog's default or cancel button: Enter and Escape belong
// to the picture button.
enum BeginElement {
    kLblBegin = 101,
    kPicInstallContainer,
    kPicInstall,
    kLblInstallMsg,
    kFraDir,
    kLblDestDir,
    kCmdChDir,
    kLinTopOfExitButtonIfNoDestDir,
    kBeginExit,
};

}  // namespace rigwell
