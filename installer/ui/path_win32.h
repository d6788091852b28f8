// frmPath, the modal directory chooser: a typed path, a directory list of the open directory
// with its parents and children, and a drop-down list of the machine's drives.
#pragma once

#include "ui/window_win32.h"

#include <string>
#include <vector>

namespace rigwell {

class PathDialog : public Dialog {
public:
    // `choice` gives the mode and the directory to open on, and takes what the user chose.
    PathDialog(Win32Screen& screen, PathChoice& choice);

private:
    void OnLoad() override;
    void OnCommand(int id) override;
    void OnControlCommand(int id, int code) override;
    void OnClose() override;
    void OnDrawItem(const DRAWITEMSTRUCT& item) override;
    int EnterCommand() const override;
    // The folder highlighted in the list, opened: a double click, or Enter on it.
    void OpenHighlightedFolder();

    // Opens the directory in the list; false when it is no directory. A new path is the
    // list's change.
    bool SetDirPath(const std::string& path);
    void DirChanged();
    // Selects the drive ("c:" or a path on it) in the drive list; a new drive is the list's change.
    void SelectDrive(const std::string& drive);
    void DriveChanged();
    // As the list shows it: "c:", with the volume's label after it when it has one.
    std::string SelectedDrive() const;
    void FillDrives();

    struct Entry {
        std::string path;
        std::string name;
        int level;
        bool open;
    };
    std::vector<Entry> entries_;
    std::string dirPath_;
    std::vector<std::string> drives_;  // as the list shows them
    PathChoice& choice_;
    std::string lastGoodDrive_;
    std::string caption_;
    bool cancelEndsSetup_ = false;
    bool mustExist_ = false;
    bool dirBusy_ = false;
    bool driveBusy_ = false;
};

// Element ids: cmdOK and cmdCancel are the default and cancel buttons.
enum PathElement {
    kPathOK = IDOK,
    kPathCancel = IDCANCEL,
    kLblPrompt = 101,
    kLblPath,
    kTxtPath,
    kLblDirs,
    kDirDirs,
    kLblDrives,
    kDrvDrives,
    // No element: the command of Enter on a folder of the list, which opens it.
    kOpenFolder,
};

}  // namespace rigwell
