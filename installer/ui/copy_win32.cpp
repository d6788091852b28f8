#include "ui/copy_win32.h"

#include "files/copy_progress.h"
#include "base/messages.h"
#include "base/paths.h"
#include "ui/screen_win32.h"

namespace rigwell {

namespace {

// Taken as the interior: cmdExit, 1275 down and 420 high, would not fit inside an outer
// height of 1830 below the caption.
constexpr double kInnerWidth = 5910;
constexpr double kInnerHeight = 1830;
constexpr COLORREF kDarkBlue = RGB(0, 0, 128);
constexpr COLORREF kWhite = RGB(255, 255, 255);
// The picture box's sunken border, on each side.
constexpr int kBorder = 2;

// name, kind, id, left, top, width, height (twips). lblCopy is sized for its text.
const std::vector<Element> kElements = {
    {"lblCopy", Kind::Label, kLblCopy, 165, 0, 5600, 195},
    {"lblDestFile", Kind::PathLabel, kLblDestFile, 168, 300, 5640, 192},
    {"picStatus", Kind::Area, kPicStatus, 168, 708, 5592, 384},
    {"cmdExit", Kind::DefaultButton, kCmdCopyExit, 2085, 1275, 1665, 420},
};

}  // namespace

CopyDialog::CopyDialog(Win32Screen& screen)
    : Dialog(screen, Form::frmCopy, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME) {}

CopyDialog::~CopyDialog() {
    // The window goes before the drawing it shows.
    if (hwnd_) DestroyWindow(hwnd_);
}

RECT CopyDialog::BarRect() const {
    const Element& e = ElementOf(kPicStatus);
    return {Px(e.left), Px(e.top), Px(e.left + e.width), Px(e.top + e.height)};
}

void CopyDialog::OnLoad() {
    Run& run = screen_.TheRun();
    AddElements(kElements);
    SetClientSize(kInnerWidth, kInnerHeight);
    SetWindowTextA(hwnd_, run.g.AppTitle.c_str());
    SetText(kCmdCopyExit, LoadResText(run, kTextCancelButton));
    SetText(kLblCopy, LoadResText(run, kTextDestinationFileLabel));
    SetText(kLblDestFile, "");
    SendMessageA(hwnd_, DM_SETDEFID, kCmdCopyExit, 0);

    if (!bar_) {
        RECT bar = BarRect();
        bar_ = std::make_unique<Canvas>(WindowDc(hwnd_).get(), bar.right - bar.left - 2 * kBorder,
                                        bar.bottom - bar.top - 2 * kBorder);
        // The drawing keeps the dialog's bold font for its text; it goes before the font does.
        SelectObject(bar_->dc(), BoldFont());
    }
    DrawBar(0, "");
}

void CopyDialog::Show(HWND owner) {
    if (!hwnd_) CreateModeless(owner);
    CenterForm(screen_.TheRun(), Form::frmCopy);
    ShowWindow(hwnd_, SW_SHOW);
    RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    SetFocus(Item(kCmdCopyExit));
}

void CopyDialog::ShowFile(const std::string& path) {
    SetText(kLblDestFile, path);
    RedrawWindow(Item(kLblDestFile), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    ShowDrawingNow();
}

void CopyDialog::DrawBar(double fraction, const std::string& text) {
    RECT bar = BarRect();
    RECT inside{0, 0, bar.right - bar.left - 2 * kBorder, bar.bottom - bar.top - 2 * kBorder};
    if (!bar_) return;
    HDC memory = bar_->dc();
    // The back colour set clears the box.
    Brush white(CreateSolidBrush(kWhite));
    FillRect(memory, &inside, white.get());

    SIZE size{};
    GetTextExtentPoint32A(memory, text.c_str(), static_cast<int>(text.size()), &size);
    const Element& box = ElementOf(kPicStatus);
    StatusBarLayout layout = ArrangeStatusBar(box.width, box.height, Twips(size.cx), Twips(size.cy), fraction);

    SetROP2(memory, R2_COPYPEN);
    RECT textBox{Px(layout.textX), Px(layout.textY), Px(layout.textX + layout.textWidth),
                 Px(layout.textY + layout.textHeight)};
    FillRect(memory, &textBox, white.get());
    SetBkMode(memory, TRANSPARENT);
    SetTextColor(memory, kDarkBlue);
    TextOutA(memory, textBox.left, textBox.top, text.c_str(), static_cast<int>(text.size()));

    // Not-xor with dark blue turns white dark blue and the dark blue text white; with white
    // it changes nothing.
    SetROP2(memory, R2_NOTXORPEN);
    COLORREF fill = fraction > 0 ? kDarkBlue : kWhite;
    {
        Pen pen(CreatePen(PS_SOLID, 1, fill));
        Brush brush(CreateSolidBrush(fill));
        Selection edge(memory, pen.get());
        Selection inner(memory, brush.get());
        int right = fraction > 0 ? Px(layout.filledWidth) : inside.right;
        if (right > 0) Rectangle(memory, 0, 0, right, inside.bottom);
    }
    SetROP2(memory, R2_COPYPEN);

    // The copy pass lets events through right after it, which shows it.
    InvalidateRect(hwnd_, &bar, FALSE);
    UpdateWindow(hwnd_);
}

void CopyDialog::OnPaint(HDC dc) {
    RECT bar = BarRect();
    DrawEdge(dc, &bar, EDGE_SUNKEN, BF_RECT);
    if (bar_)
        BitBlt(dc, bar.left + kBorder, bar.top + kBorder, bar.right - bar.left - 2 * kBorder,
               bar.bottom - bar.top - 2 * kBorder, bar_->dc(), 0, 0, SRCCOPY);
}

void CopyDialog::OnCommand(int id) {
    if (id == kCmdCopyExit) CopyExit(screen_.TheRun());
}

void CopyDialog::OnClose() { CopyExit(screen_.TheRun()); }

}  // namespace rigwell
