#include "ui/path_dialog.h"

#include "base/drive_checks.h"
#include "base/messages.h"
#include "base/paths.h"
#include "base/run_error.h"
#include "base/text.h"

namespace rigwell {

bool ShowPathDialog(Run& run, const std::string& mode) {
    Globals& g = run.g;
    PathChoice choice;
    choice.SourceMode = mode == "S";
    choice.Directory = choice.SourceMode ? g.SourceDir : g.DestinationDir;
    run.os.screen.ShowPath(choice);
    // The source mode is left only by OK, or by the end of the run.
    if (choice.SourceMode)
        g.SourceDir = choice.Directory;
    else if (choice.Chosen)
        g.DestinationDir = choice.Directory;
    return choice.Chosen;
}

PathTexts LoadPathTexts(Run& run, bool sourceMode) {
    return {LoadResText(run, sourceMode ? kTextInstallFromCaption : kTextChangeDirCaption),
            sourceMode ? LoadResText(run, kTextSourcePrompt, {"|1", run.g.ProductTitle})
                       : LoadResText(run, kTextDestinationPrompt),
            LoadResText(run, kTextPathLabel),
            LoadResText(run, kTextDirectoriesLabel),
            LoadResText(run, kTextDrivesLabel),
            LoadResText(run, kTextOkButton),
            LoadResText(run, sourceMode ? kTextExitSetupButton : kTextCancelButton)};
}

bool PathDialogOK(Run& run, PathChoice& choice, bool mustExist, const std::string& typed) {
    Globals& g = run.g;
    const bool sourceMode = choice.SourceMode;
    SetBusyPointer(run, kPointerHourglass);
    auto stay = [&] {
        SetBusyPointer(run, kPointerDefault);
        return false;
    };
    std::string result = ValidateDirPath(run, typed, mustExist, true);
    if (result.empty()) return stay();
    if (!sourceMode && !DestinationFits(run, result)) return stay();
    if (!sourceMode && !EqualNoCase(result, choice.Directory)) {
        // A directory lists "." at least, but the root of an empty drive lists nothing: what
        // opens for listing exists too.
        bool exists = DirHasEntries(run, result) || IgnoreErrors([&] { run.os.files.List(result); });
        if (!exists) {
            std::string question = LoadResText(run, kTextTheDestinationDir) + g.LF2 + result + g.LF2 +
                                   LoadResText(run, kTextCreateDirQuestion);
            if (PlainMessage(run, question, kIconQuestion + kStyleYesNo, g.AppTitle) != kAnswerYes) return stay();
        }
        if (!DestOutsideSource(run, result)) return stay();
    }
    choice.Directory = result;
    choice.Chosen = true;
    run.os.screen.Unload(Form::frmPath);
    SetBusyPointer(run, kPointerDefault);
    return true;
}

void PathDialogCancel(Run& run, PathChoice& choice, bool cancelEndsSetup) {
    if (cancelEndsSetup) {
        QuitSetup(run, Form::frmPath, kExitUserLeft);
        return;
    }
    choice.Chosen = false;
    run.os.screen.Unload(Form::frmPath);
}

}  // namespace rigwell
