// frmPath, the directory chooser for the destination ("D") or the source ("S").
#pragma once

#include "base/run.h"

#include <string>

namespace rigwell {

// Shows frmPath in the mode ("S" source, "D" destination); the source mode sets SourceDir, the
// destination mode sets DestinationDir when the user chose OK. True when the user chose OK.
bool ShowPathDialog(Run& run, const std::string& mode);

struct PathTexts {
    std::string caption;
    std::string lblPrompt;
    std::string lblPath;
    std::string lblDirs;
    std::string lblDrives;
    std::string cmdOK;
    std::string cmdCancel;
};
PathTexts LoadPathTexts(Run& run, bool sourceMode);

// cmdOK with the typed directory: true when the dialog has closed with it as the choice; false
// when it stays (the focus belongs in txtPath then).
bool PathDialogOK(Run& run, PathChoice& choice, bool mustExist, const std::string& typed);
// cmdCancel, and a close by the user: ends the run when cancelling ends it (the close is
// refused when this returns), else closes the dialog with nothing chosen.
void PathDialogCancel(Run& run, PathChoice& choice, bool cancelEndsSetup);

}  // namespace rigwell
