#include "ui/welcome_win32.h"

#include "base/paths.h"
#include "ui/screen_win32.h"
#include "ui/welcome.h"

namespace rigwell {

namespace {

constexpr double kInnerWidth = 6480;
constexpr double kInnerHeight = 3000;

// name, kind, id, left, top, width, height (twips)
const std::vector<Element> kElements = {
    {"shpWelcome", Kind::Shape, kShpWelcome, 240, 240, 6000, 1740},
    {"imgWelcome", Kind::Icon, kImgWelcome, 420, 420, 480, 480},
    {"lblWelcome", Kind::BoldLabel, kLblWelcome, 1140, 420, 4920, 300},
    {"lblRunning", Kind::Label, kLblRunning, 1140, 900, 4920, 960},
    {"cmdOK", Kind::DefaultButton, kCmdOK, 1590, 2400, 1200, 375},
    {"cmdExit", Kind::Button, kCmdExit, 3390, 2400, 1500, 375},
};

}  // namespace

WelcomeDialog::WelcomeDialog(Win32Screen& screen)
    : Dialog(screen, Form::frmWelcome, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME) {}

void WelcomeDialog::OnLoad() {
    Run& run = screen_.TheRun();
    WelcomeTexts texts = LoadWelcomeTexts(run);
    SetWindowTextA(hwnd_, texts.caption.c_str());
    // The controls must exist before texts and icon can be set on them.
    AddElements(kElements);
    SetTexts({{kLblWelcome, texts.lblWelcome},
              {kLblRunning, texts.lblRunning},
              {kCmdOK, texts.cmdOK},
              {kCmdExit, texts.cmdExit}});
    ShowProgramIcon(kImgWelcome);
    SetClientSize(kInnerWidth, kInnerHeight);

    // Measured after SetClientSize, so outer and inner width differ by just the borders.
    RECT outer{};
    GetWindowRect(hwnd_, &outer);
    const Element& shape = ElementOf(kShpWelcome);
    const Element& ok = ElementOf(kCmdOK);
    const Element& exit = ElementOf(kCmdExit);
    WelcomeLayout layout{Twips(outer.right - outer.left),
                         ClientWidth(),
                         TextWidth(texts.caption, BoldFont()),
                         shape.left,
                         shape.width,
                         ok.left,
                         ok.width,
                         exit.left,
                         exit.width,
                         ok.top,
                         ok.height};
    // Changes `layout` in place: formWidth, innerWidth, shpLeft, okLeft and exitLeft may differ
    // afterwards.
    EtchedLine line = ArrangeWelcome(layout);
    SetClientSize(layout.innerWidth, kInnerHeight);
    // What the frame holds moves with it.
    double shift = layout.shpLeft - shape.left;
    // `shape` refers to the stored element, whose left changes with the first move here. The shift
    // therefore has to be worked out before the loop.
    for (int id : {kShpWelcome, kImgWelcome, kLblWelcome, kLblRunning}) {
        const Element& e = ElementOf(id);
        MoveElement(id, e.left + shift, e.top);
    }
    MoveElement(kCmdOK, layout.okLeft, ok.top);
    MoveElement(kCmdExit, layout.exitLeft, exit.top);
    DrawEtchedLine(line.x, line.y, line.length);
    CenterForm(run, Form::frmWelcome);
    // Makes OK the button that Enter presses.
    SendMessageA(hwnd_, DM_SETDEFID, kCmdOK, 0);
    SetFocus(Item(kCmdOK));
}

// kCmdExit is IDCANCEL, which the dialog manager also sends for Escape, so that key takes the same
// way out.
void WelcomeDialog::OnCommand(int id) {
    if (id == kCmdOK) Unload();
    if (id == kCmdExit) WelcomeExit(screen_.TheRun());
}

// When WelcomeExit returns, nothing has unloaded the dialog, so the close has no effect.
void WelcomeDialog::OnClose() { WelcomeExit(screen_.TheRun()); }

}  // namespace rigwell
