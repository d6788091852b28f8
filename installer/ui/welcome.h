// frmWelcome: the greeting and the warning to close other programs, with OK and Exit.
#pragma once

#include "base/paths.h"
#include "base/run.h"

#include <string>

namespace rigwell {

struct WelcomeTexts {
    std::string caption;
    std::string lblWelcome;
    std::string lblRunning;
    std::string cmdOK;
    std::string cmdExit;
};
WelcomeTexts LoadWelcomeTexts(Run& run);

// What the load arranges, in twips. `innerWidth` is the form's width less its borders.
struct WelcomeLayout {
    double formWidth;
    double innerWidth;
    double captionWidth;  // of the caption text, in the form's font
    double shpLeft;
    double shpWidth;
    double okLeft;
    double okWidth;
    double exitLeft;
    double exitWidth;
    double buttonTop;
    double buttonHeight;
};
// Widens the form for a long caption, centres the frame and the pair of buttons; returns
// the separator above the buttons.
EtchedLine ArrangeWelcome(WelcomeLayout& layout);

// cmdExit, and a close by the user (which is refused when this returns).
void WelcomeExit(Run& run);

}  // namespace rigwell
