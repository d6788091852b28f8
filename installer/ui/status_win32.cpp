#include "ui/status_win32.h"

#include "base/messages.h"
#include "base/paths.h"
#include "ui/screen_win32.h"

namespace rigwell {

namespace {

constexpr double kOuterWidth = 5340;
constexpr double kOuterHeight = 900;

// name, kind, id, left, top, width, height (twips); the label's height follows its text.
const std::vector<Element> kElements = {
    {"imgMsg", Kind::Icon, kImgMsg, 270, 210, 480, 480},
    {"lblMsg", Kind::Label, kLblMsg, 945, 360, 4110, 195},
};

}  // namespace

StatusWindow::StatusWindow(Win32Screen& screen) : Dialog(screen, Form::frmMessage, WS_POPUP | WS_DLGFRAME) {}

void StatusWindow::OnLoad() {
    AddElements(kElements);
    ShowProgramIcon(kImgMsg);
    RECT frame{0, 0, Px(kOuterWidth), Px(kOuterHeight)};
    SetWindowPos(hwnd_, nullptr, 0, 0, frame.right, frame.bottom, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void StatusWindow::Show(const std::string& text, HWND owner) {
    if (!hwnd_) CreateModeless(owner);
    const Element& picture = ElementOf(kImgMsg);
    const Element& label = ElementOf(kLblMsg);
    double labelHeight = WrappedHeight(text, label.width);
    SetText(kLblMsg, text);
    SetWindowPos(Item(kLblMsg), nullptr, 0, 0, Px(label.width), Px(labelHeight),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    StatusLayout layout = ArrangeStatus(picture.height, labelHeight);
    SetClientSize(ClientWidth(), layout.interiorHeight);
    MoveElement(kImgMsg, picture.left, layout.pictureTop);
    MoveElement(kLblMsg, label.left, layout.labelTop);
    CenterForm(screen_.TheRun(), Form::frmMessage);
    ShowWindow(hwnd_, SW_SHOWNA);
    // The text shows while the long step after it runs.
    RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    ShowDrawingNow();
}

}  // namespace rigwell
