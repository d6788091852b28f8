// frmDskSpace, the modal dialog that lists the drives when one is short of space.
#pragma once

#include "ui/window_win32.h"

namespace rigwell {

class DiskSpaceDialog : public Dialog {
public:
    // `choice` gives the rows and takes the way out the user chose.
    DiskSpaceDialog(Win32Screen& screen, DiskSpaceChoice& choice);

private:
    void OnLoad() override;
    void OnCommand(int id) override;
    void OnClose() override;

    DiskSpaceChoice& choice_;
};

// Element ids: cmdChgDrv is the default button and cmdExit the cancel button. Row i of the
// table has the labels kLblDisk + i, ...; row 0 is the hidden template.
enum DiskSpaceElement {
    kCmdChgDrv = IDOK,
    kCmdSpaceExit = IDCANCEL,
    kLblNoSpace = 101,
    kShpHeading,
    kLblDiskH,
    kLblReqH,
    kLblAvailH,
    kLblNeedH,
    kShpSpace,
    kCmdInstall,
    kLblDisk = 200,
    kLblReq = 300,
    kLblAvail = 400,
    kLblNeed = 500,
};

}  // namespace rigwell
