#include "ui/disk_space_win32.h"

#include "files/disk_space.h"
#include "base/messages.h"
#include "base/paths.h"
#include "ui/screen_win32.h"

namespace rigwell {

namespace {

constexpr double kOuterWidth = 5355;
constexpr double kOuterHeight = 2550;

// name, kind, id, left, top, width, height (twips). The auto-sized labels get room for their texts.
const std::vector<Element> kElements = {
    {"lblNoSpace", Kind::Label, kLblNoSpace, 195, 150, 4980, 195},
    {"shpHeading", Kind::Shape, kShpHeading, 192, 744, 4980, 480},
    {"lblDiskH", Kind::Label, kLblDiskH, 240, 1005, 504, 195},
    {"lblReqH", Kind::RightLabel, kLblReqH, 804, 804, 1260, 408},
    {"lblAvailH", Kind::RightLabel, kLblAvailH, 2352, 804, 1260, 408},
    {"lblNeedH", Kind::RightLabel, kLblNeedH, 3888, 804, 1260, 408},
    {"shpSpace", Kind::Shape, kShpSpace, 192, 1224, 4980, 396},
    {"lblDisk(0)", Kind::Label, kLblDisk, 240, 1308, 504, 216},
    {"lblReq(0)", Kind::RightLabel, kLblReq, 804, 1308, 1260, 216},
    {"lblAvail(0)", Kind::RightLabel, kLblAvail, 2340, 1308, 1260, 216},
    {"lblNeed(0)", Kind::RightLabel, kLblNeed, 3888, 1308, 1260, 216},
    {"cmdChgDrv", Kind::DefaultButton, kCmdChgDrv, 192, 1968, 1560, 420},
    {"cmdInstall", Kind::Button, kCmdInstall, 1875, 1965, 1560, 420},
    {"cmdExit", Kind::Button, kCmdSpaceExit, 3570, 1965, 1560, 420},
};

}  // namespace

DiskSpaceDialog::DiskSpaceDialog(Win32Screen& screen, DiskSpaceChoice& choice)
    : Dialog(screen, Form::frmDskSpace, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME), choice_(choice) {}

void DiskSpaceDialog::OnLoad() {
    Run& run = screen_.TheRun();
    AddElements(kElements);
    SetOuterSize(kOuterWidth, kOuterHeight);
    SetWindowTextA(hwnd_, run.g.AppTitle.c_str());
    SetTexts({{kCmdInstall, LoadResText(run, kTextInstallNowButton)},
              {kCmdChgDrv, LoadResText(run, kTextChangeDriveButton)},
              {kCmdSpaceExit, LoadResText(run, kTextExitSetupButton)},
              {kLblDiskH, LoadResText(run, kTextDriveHeading)},
              {kLblAvailH, LoadResText(run, kTextSpaceAvailableHeading)},
              {kLblNeedH, LoadResText(run, kTextSpaceNeededHeading)},
              {kLblReqH, LoadResText(run, kTextSpaceRequiredHeading)},
              {kLblNoSpace, LoadResText(run, kTextNotEnoughSpace)}});

    const int columns[] = {kLblDisk, kLblReq, kLblAvail, kLblNeed};
    for (int column : columns) ShowElement(column, false);
    const std::vector<DiskSpaceRow>& rows = choice_.Rows;
    const Element& cell = ElementOf(kLblDisk);
    const Element& space = ElementOf(kShpSpace);
    const Element& button = ElementOf(kCmdChgDrv);
    DiskSpaceLayout layout =
        ArrangeDiskSpace(rows.size(), cell.top, cell.height, space.top, button.height, ClientWidth());
    for (size_t i = 0; i < rows.size(); ++i) {
        const int n = static_cast<int>(i) + 1;
        const std::string texts[] = {rows[i].drive, rows[i].required, rows[i].available, rows[i].needed};
        for (size_t c = 0; c < 4; ++c) {
            Element e = ElementOf(columns[c]);
            e.id = columns[c] + n;
            e.top = layout.rowTops[i];
            AddElements({e});
            SetText(e.id, texts[c]);
        }
    }
    SizeElement(kShpSpace, space.width, layout.spaceHeight);
    for (int id : {kCmdChgDrv, kCmdInstall, kCmdSpaceExit}) MoveElement(id, ElementOf(id).left, layout.buttonTop);
    SetOuterSize(kOuterWidth, layout.formHeight);
    DrawEtchedLine(layout.lineX, layout.lineY, layout.lineLength);
    CenterForm(run, Form::frmDskSpace);
    SetFocus(Item(kCmdChgDrv));
}

void DiskSpaceDialog::OnCommand(int id) {
    Run& run = screen_.TheRun();
    if (id == kCmdInstall) DiskSpaceInstall(run, choice_);
    if (id == kCmdChgDrv) DiskSpaceChangeDrive(run, choice_);
    if (id == kCmdSpaceExit) DiskSpaceExit(run);
}

void DiskSpaceDialog::OnClose() { DiskSpaceExit(screen_.TheRun()); }

}  // namespace rigwell
