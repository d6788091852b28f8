#include "ui/begin.h"

#include "ui/path_dialog.h"
#include "base/drive_checks.h"
#include "base/messages.h"

namespace rigwell {

BeginTexts LoadBeginTexts(Run& run) {
    Globals& g = run.g;
    // The values must follow the order of the fields in BeginTexts; all are strings, so a swapped
    // pair would still compile.
    return {g.AppTitle,
            LoadResText(run, kTextBeginPrompt),
            LoadResText(run, g.ForceDefaultDir ? kTextBeginButtonToComputer : kTextBeginButtonToDir,
                        {"|1", g.ProductTitle}),
            LoadResText(run, kTextDirectoryLabel),
            g.DestinationDir,
            LoadResText(run, kTextChangeDirButton),
            LoadResText(run, kTextExitSetupButton)};
}

BeginLayout ArrangeBegin(bool forceDefaultDir, double exitTop, double markTop, double formHeight, double frameLeft,
                         double frameWidth, double buttonHeight) {
    BeginLayout layout{!forceDefaultDir, exitTop, formHeight, {}};
    if (forceDefaultDir) {
        // With the exit button at 3120, the mark at 2040 and a form 4100 high, d is 1080: the
        // button moves to 2040 and the form shrinks to 3020. The line is placed afterwards and so
        // follows the button.
        double d = exitTop - markTop;
        layout.exitTop -= d;
        layout.formHeight -= d;
    }
    layout.line = {frameLeft, layout.exitTop - buttonHeight / 2, frameWidth};
    return layout;
}

ButtonReaction PictureMouseDown(PictureButton& b) {
    // A press while the space bar holds the button leaves mouseHeld false, so the mouse release
    // that follows gives no click.
    if (b.pressed) return {};
    b.pressed = true;
    b.mouseHeld = true;
    return {ButtonMove::Press};
}

ButtonReaction PictureMouseMove(PictureButton& b, bool inside) {
    if (!b.mouseHeld) return {};
    // Only a change of side gives a reaction; repeated moves on the same side give none, so the
    // picture is not shifted twice.
    if (b.pressed && !inside) {
        b.pressed = false;
        return {ButtonMove::Release};
    }
    if (!b.pressed && inside) {
        b.pressed = true;
        return {ButtonMove::Press};
    }
    return {};
}

ButtonReaction PictureMouseUp(PictureButton& b, bool inside) {
    ButtonReaction reaction;
    // A button dragged out was already raised by the move, so no second Release is sent.
    if (b.pressed) reaction.move = ButtonMove::Release;
    reaction.click = b.mouseHeld && inside;
    b.pressed = false;
    b.mouseHeld = false;
    return reaction;
}

ButtonReaction PictureKeyDown(PictureButton& b, int key) {
    // The test for pressed swallows the repeated key messages of a held space bar.
    if (key == kKeySpace && !b.pressed) {
        b.pressed = true;
        return {ButtonMove::Press};
    }
    if (key == kKeyEscape && b.pressed) {
        b.pressed = false;
        return {ButtonMove::Release};
    }
    return {};
}

ButtonReaction PictureKeyUp(PictureButton& b, int key) {
    // After Escape has raised the button, letting go of the space bar ends here without a click.
    if (key != kKeySpace || !b.pressed) return {};
    b.pressed = false;
    return {ButtonMove::Release, true};
}

std::vector<FrameStroke> ButtonFrame(int x, int y, int w, int h, bool focused, bool pressed) {
    std::vector<FrameStroke> strokes;
    // right and bottom lie one pixel past the picture: x = 6 and w = 10 give right = 16, while the
    // picture covers 6 to 15. Strokes at these edges therefore never cover the picture.
    int left = x, top = y, right = x + w, bottom = y + h;
    if (focused) {
        strokes.push_back({x - 3, y - 3, x + w + 3, y + h + 3, FrameColor::DarkShadow});
        --left, --top, ++right, ++bottom;
    }
    if (pressed) {
        strokes.push_back({left - 1, top - 1, right + 1, bottom + 1, FrameColor::Shadow});
        return strokes;
    }
    strokes.push_back({left - 1, top - 1, right, top - 1, FrameColor::Highlight});
    strokes.push_back({left - 1, top - 1, left - 1, bottom, FrameColor::Highlight});
    strokes.push_back({left, bottom, right, bottom, FrameColor::Shadow});
    strokes.push_back({right, top, right, bottom, FrameColor::Shadow});
    strokes.push_back({left - 1, bottom + 1, right + 1, bottom + 1, FrameColor::DarkShadow});
    strokes.push_back({right + 1, top - 1, right + 1, bottom + 1, FrameColor::DarkShadow});
    return strokes;
}

void BeginInstall(Run& run) {
    // When the check fails the form stays loaded, so the user can choose another directory.
    if (DestOutsideSource(run, run.g.DestinationDir)) run.os.screen.Unload(Form::frmBegin);
}

bool BeginChangeDirectory(Run& run) { return ShowPathDialog(run, "D"); }

void BeginExit(Run& run) { QuitSetup(run, Form::frmBegin, kExitUserLeft); }

}  // namespace rigwell
