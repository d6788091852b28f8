#include "ui/begin_win32.h"

#include "ui/screen_win32.h"
#include "resources/resource_ids.h"

#include <windowsx.h>

#include <algorithm>
#include <iterator>

namespace rigwell {

namespace {

constexpr double kInnerWidth = 6930;
constexpr double kInnerHeight = 3780;
// Where the picture sits in its container, in pixels: room for the focus frame and the press.
constexpr int kPictureInset = 8;
// An id no element has: Enter presses nothing while the picture holds the focus.
constexpr int kNoDefaultButton = 999;

// name, kind, id, left, top, width, height (twips). The picture's size is its bitmap's.
const std::vector<Element> kElements = {
    {"lblBegin", Kind::Label, kLblBegin, 240, 240, 6450, 255},
    {"picInstallContainer", Kind::Area, kPicInstallContainer, 240, 660, 1200, 1200},
    {"picInstall", Kind::Picture, kPicInstall, 240 + kPictureInset * 15, 660 + kPictureInset * 15, 960, 960},
    {"lblInstallMsg", Kind::Label, kLblInstallMsg, 1620, 1005, 5070, 510},
    {"fraDir", Kind::Frame, kFraDir, 240, 2040, 6450, 780},
    {"lblDestDir", Kind::Label, kLblDestDir, 405, 2385, 4245, 255},
    {"cmdChDir", Kind::Button, kCmdChDir, 4830, 2310, 1710, 375},
    {"linTopOfExitButtonIfNoDestDir", Kind::Line, kLinTopOfExitButtonIfNoDestDir, 240, 2040, 6450, 0},
    {"cmdExit", Kind::Button, kBeginExit, 2715, 3120, 1500, 375},
};

// The install picture at the screen's resolution: the one drawn for it, or the one drawn for
// the next resolution up (the largest above them all) made to the size. Its grey becomes the
// dialog's face colour.
Bitmap InstallPicture(HINSTANCE instance) {
    constexpr int kDrawn[] = {96, 120, 144, 192};
    constexpr int kIds[] = {IDB_INSTALL, IDB_INSTALL_120, IDB_INSTALL_144, IDB_INSTALL_192};
    constexpr int kSize = 64;  // at 96 dots per inch
    const int dpi = DrawnDpi(kDrawn);
    const int id = kIds[std::find(std::begin(kDrawn), std::end(kDrawn), dpi) - std::begin(kDrawn)];
    Bitmap drawn(static_cast<HBITMAP>(
        LoadImageA(instance, MAKEINTRESOURCEA(id), IMAGE_BITMAP, 0, 0, LR_LOADMAP3DCOLORS)));
    if (!drawn || dpi == ScreenDpi()) return drawn;
    return Stretched(drawn.get(), Scaled(kSize), Scaled(kSize));
}

COLORREF ColorOf(FrameColor color) {
    switch (color) {
    // Asked for at each paint, so the frame follows a change of the system's colours.
    case FrameColor::DarkShadow: return GetSysColor(COLOR_3DDKSHADOW);
    case FrameColor::Shadow: return GetSysColor(COLOR_BTNSHADOW);
    case FrameColor::Highlight: return GetSysColor(COLOR_3DHILIGHT);
    }
    return 0;
}

}  // namespace

BeginDialog::BeginDialog(Win32Screen& screen)
    : Dialog(screen, Form::frmBegin, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME) {}

void BeginDialog::OnLoad() {
    Run& run = screen_.TheRun();
    BeginTexts texts = LoadBeginTexts(run);
    SetWindowTextA(hwnd_, texts.caption.c_str());
    AddElements(kElements);
    SetTexts({{kLblBegin, texts.lblBegin},
              {kLblInstallMsg, texts.lblInstallMsg},
              {kFraDir, texts.fraDir},
              {kLblDestDir, texts.lblDestDir},
              {kCmdChDir, texts.cmdChDir},
              {kBeginExit, texts.cmdExit}});
    SendDlgItemMessageA(hwnd_, kLblDestDir, WM_SETFONT, reinterpret_cast<WPARAM>(BoldFont()), FALSE);

    picture_ = InstallPicture(screen_.Instance());
    BITMAP info{};
    GetObjectA(picture_.get(), sizeof info, &info);
    pictureSize_ = {info.bmWidth, info.bmHeight};
    SendDlgItemMessageA(hwnd_, kPicInstall, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(picture_.get()));
    SizeElement(kPicInstall, Twips(pictureSize_.cx), Twips(pictureSize_.cy));
    Subclass(kPicInstall);

    SetClientSize(kInnerWidth, kInnerHeight);
    RECT outer{};
    GetWindowRect(hwnd_, &outer);
    const Element& exit = ElementOf(kBeginExit);
    const Element& frame = ElementOf(kFraDir);
    BeginLayout layout = ArrangeBegin(run.g.ForceDefaultDir, exit.top, ElementOf(kLinTopOfExitButtonIfNoDestDir).top,
                                      Twips(outer.bottom - outer.top), frame.left, frame.width, exit.height);
    for (int id : {kFraDir, kLblDestDir, kCmdChDir}) ShowElement(id, layout.showDir);
    MoveElement(kBeginExit, exit.left, layout.exitTop);
    SetOuterSize(Twips(outer.right - outer.left), layout.formHeight);
    DrawEtchedLine(layout.line.x, layout.line.y, layout.line.length);

    button_ = {};
    focused_ = false;
    DrawButtonFrame(false);
    CenterForm(run, Form::frmBegin);
    SetButtonFocus(true, true);
}

void BeginDialog::OnCommand(int id) {
    Run& run = screen_.TheRun();
    if (id == kBeginExit) BeginExit(run);
    // The directory dialog opens only for its own button. After a change the focus returns to the
    // picture, so the space bar can start the installation at once.
    if (id == kCmdChDir && BeginChangeDirectory(run)) {
        SetText(kLblDestDir, run.g.DestinationDir);
        SetButtonFocus(true, true);
    }
}

void BeginDialog::OnClose() { BeginExit(screen_.TheRun()); }

// Strokes and pointer positions are measured from the container's corner. The raised picture is at
// (8, 8), since its inset of 120 twips is 8 pixels; while pressed it is at (9, 9).
POINT BeginDialog::PicturePosition() const {
    const Element& container = ElementOf(kPicInstallContainer);
    const Element& picture = ElementOf(kPicInstall);
    return {Px(picture.left - container.left), Px(picture.top - container.top)};
}

bool BeginDialog::PointInPicture(POINT p) const {
    POINT at = PicturePosition();
    // The far edges are excluded: a picture 64 pixels wide at 8 takes in 8 to 71.
    return p.x >= at.x && p.x < at.x + pictureSize_.cx && p.y >= at.y && p.y < at.y + pictureSize_.cy;
}

void BeginDialog::DrawButtonFrame(bool focused) {
    POINT at = PicturePosition();
    // Whether the frame is sunken comes from button_, so the state function has to run before
    // this.
    frame_ = ButtonFrame(at.x, at.y, pictureSize_.cx, pictureSize_.cy, focused, button_.pressed);
    const Element& container = ElementOf(kPicInstallContainer);
    RECT area{Px(container.left), Px(container.top), Px(container.left + container.width),
              Px(container.top + container.height)};
    // The whole container is erased, because the old strokes may lie outside the new ones.
    InvalidateRect(hwnd_, &area, TRUE);
}

void BeginDialog::OnPaint(HDC dc) {
    const Element& container = ElementOf(kPicInstallContainer);
    int left = Px(container.left);
    int top = Px(container.top);
    for (const FrameStroke& s : frame_) {
        Brush brush(CreateSolidBrush(ColorOf(s.color)));
        // A stroke includes its right and bottom pixels while FrameRect leaves them out, hence the
        // added 1. A line from 5 to 16 becomes a box from 5 to 17, one pixel high.
        RECT box{left + s.left, top + s.top, left + s.right + 1, top + s.bottom + 1};
        FrameRect(dc, &box, brush.get());
    }
}

void BeginDialog::SetButtonFocus(bool takeFocus, bool redraw) {
    focused_ = takeFocus;
    // SetFocus sends WM_SETFOCUS at once, which comes back into this method. By then the picture
    // has the focus, so the test stops a further round.
    if (takeFocus && GetFocus() != Item(kPicInstall)) SetFocus(Item(kPicInstall));
    if (redraw) DrawButtonFrame(focused_);
    if (takeFocus) {
        SendMessageA(hwnd_, DM_SETDEFID, kNoDefaultButton, 0);
        // The dialog manager may have left the heavy default border on the button that had the
        // focus before; this takes it off.
        for (int id : {kCmdChDir, kBeginExit}) SendDlgItemMessageA(hwnd_, id, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    }
}

void BeginDialog::PressButton() {
    // No redraw yet: the frame has to be worked out after the picture has moved.
    SetButtonFocus(true, false);
    const Element& picture = ElementOf(kPicInstall);
    MoveElement(kPicInstall, picture.left + 15, picture.top + 15);
    DrawButtonFrame(true);
}

void BeginDialog::ReleaseButton() {
    const Element& picture = ElementOf(kPicInstall);
    MoveElement(kPicInstall, picture.left - 15, picture.top - 15);
    // The focus may have gone elsewhere during the press, so the stored state is used here.
    DrawButtonFrame(focused_);
}

void BeginDialog::React(const ButtonReaction& reaction) {
    if (reaction.move == ButtonMove::Press) PressButton();
    if (reaction.move == ButtonMove::Release) ReleaseButton();
    // The click comes last, since BeginInstall can unload this form; by then the picture is back
    // in its raised place.
    if (reaction.click) BeginInstall(screen_.TheRun());
}

bool BeginDialog::OnControlMessage(int id, UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result) {
    if (id != kPicInstall) return false;
    HWND picture = Item(kPicInstall);
    // Where the pointer is, in the container.
    auto pointer = [&] {
        // Mouse coordinates count from the picture's own corner, which shifts by a pixel during a
        // press. Adding its position gives container coordinates, as PointInPicture expects.
        POINT at = PicturePosition();
        return POINT{GET_X_LPARAM(lparam) + at.x, GET_Y_LPARAM(lparam) + at.y};
    };
    switch (message) {
    case WM_LBUTTONDOWN:
    // The second press of a quick pair arrives as a double click and would otherwise be lost.
    case WM_LBUTTONDBLCLK:
        // With the capture the picture also gets moves and the release outside its own area.
        SetCapture(picture);
        React(PictureMouseDown(button_));
        return true;
    case WM_MOUSEMOVE:
        React(PictureMouseMove(button_, PointInPicture(pointer())));
        return true;
    case WM_LBUTTONUP: {
        bool inside = PointInPicture(pointer());
        // Read before PictureMouseUp clears it.
        bool held = button_.mouseHeld;
        ButtonReaction reaction = PictureMouseUp(button_, inside);
        // ReleaseCapture sends WM_CAPTURECHANGED immediately. mouseHeld is already false by then,
        // so that case does not end the press a second time.
        if (held) ReleaseCapture();
        React(reaction);
        return true;
    }
    // lparam names the window that gains the capture, so the picture taking it again does not
    // count as a loss. Only the move of the reaction is passed on.
    case WM_CAPTURECHANGED:
        // Taken away by another window: the press ends without a click.
        if (button_.mouseHeld && reinterpret_cast<HWND>(lparam) != picture) React({PictureMouseUp(button_, false).move});
        return true;
    case WM_KEYDOWN:
        React(PictureKeyDown(button_, static_cast<int>(wparam)));
        return true;
    case WM_KEYUP:
        React(PictureKeyUp(button_, static_cast<int>(wparam)));
        return true;
    case WM_GETDLGCODE: {
        const MSG* pending = reinterpret_cast<const MSG*>(lparam);
        // Space and Escape are claimed for the picture, or the dialog manager would treat Escape
        // as Cancel. Tab and Enter stay with the dialog. lparam is null when no particular key is
        // being asked about.
        bool ours = pending && (pending->wParam == VK_SPACE || pending->wParam == VK_ESCAPE);
        result = DLGC_WANTCHARS | (ours ? DLGC_WANTMESSAGE : 0);
        return true;
    }
    case WM_SETFOCUS:
        SetButtonFocus(true, true);
        // False lets the control's own handling of the focus message run as well.
        return false;
    case WM_KILLFOCUS:
        SetButtonFocus(false, true);
        return false;
    }
    return false;
}

}  // namespace rigwell
