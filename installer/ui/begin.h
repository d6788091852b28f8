// frmBegin: the destination beside a large picture button that starts the installation, a
// button to change the directory, and Exit.
#pragma once

#include "base/paths.h"
#include "base/run.h"

#include <string>
#include <vector>

namespace rigwell {

struct BeginTexts {
    std::string caption;
    std::string lblBegin;
    std::string lblInstallMsg;
    std::string fraDir;
    std::string lblDestDir;
    std::string cmdChDir;
    std::string cmdExit;
};
BeginTexts LoadBeginTexts(Run& run);

// Without a directory to change (ForceDefaultDir), fraDir is hidden, cmdExit moves up to the
// marking line and the form shrinks by as much. Twips; `formHeight` is the outer height.
struct BeginLayout {
    bool showDir;
    double exitTop;
    double formHeight;
    EtchedLine line;
};
BeginLayout ArrangeBegin(bool forceDefaultDir, double exitTop, double markTop, double formHeight, double frameLeft,
                         double frameWidth, double buttonHeight);

// The picture button's state: pressed (its tag "1") or raised, and a mouse press held on it.
struct PictureButton {
    bool pressed = false;
    bool mouseHeld = false;
};
enum class ButtonMove { None, Press, Release };
struct ButtonReaction {
    ButtonMove move = ButtonMove::None;
    bool click = false;
    bool operator==(const ButtonReaction&) const = default;
};
inline constexpr int kKeyEscape = 27;
inline constexpr int kKeySpace = 32;
ButtonReaction PictureMouseDown(PictureButton& button);
// `inside`: the pointer is over the picture.
ButtonReaction PictureMouseMove(PictureButton& button, bool inside);
ButtonReaction PictureMouseUp(PictureButton& button, bool inside);
ButtonReaction PictureKeyDown(PictureButton& button, int key);
ButtonReaction PictureKeyUp(PictureButton& button, int key);

// The frame around the picture at (x, y), w by h pixels inside its container: each stroke a
// box from (left, top) to (right, bottom), both corners included (a line when it is one pixel
// wide), in one of the system's 3-D colours.
enum class FrameColor { DarkShadow, Shadow, Highlight };
struct FrameStroke {
    int left, top, right, bottom;
    FrameColor color;
    bool operator==(const FrameStroke&) const = default;
};
std::vector<FrameStroke> ButtonFrame(int x, int y, int w, int h, bool focused, bool pressed);

// The picture button's click: the installation starts when the destination lies outside the source.
void BeginInstall(Run& run);
// cmdChDir: true when a new destination was chosen.
bool BeginChangeDirectory(Run& run);
// cmdExit, and a close by the user (which is refused when this returns).
void BeginExit(Run& run);

}  // namespace rigwell
