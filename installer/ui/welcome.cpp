#include "ui/welcome.h"

#include "base/messages.h"

#include <cmath>

namespace rigwell {

WelcomeTexts LoadWelcomeTexts(Run& run) {
    return {run.g.AppTitle, LoadResText(run, kTextWelcome, {"|1", run.g.ProductTitle}),
            LoadResText(run, kTextCloseProgramsHint), LoadResText(run, kTextOkButton),
            LoadResText(run, kTextExitSetupButton)};
}

EtchedLine ArrangeWelcome(WelcomeLayout& l) {
    if (l.captionWidth + 2 * l.okWidth > l.formWidth) {
        // Form and interior grow by the same amount, so the borders between them keep their width.
        double grow = l.captionWidth + 2 * l.okWidth - l.formWidth;
        l.formWidth += grow;
        l.innerWidth += grow;
    }
    l.shpLeft = (l.innerWidth - l.shpWidth) / 2;
    auto whole = [](double twips) { return static_cast<long long>(std::nearbyint(twips)); };
    // OK, half its width as a space, and Exit are centred together: (6480 - 1800 - 1500) / 2 =
    // 1590, which puts Exit at 3390.
    l.okLeft = static_cast<double>(whole(l.innerWidth - 1.5 * l.okWidth - l.exitWidth) / 2);
    l.exitLeft = l.okLeft + 1.5 * l.okWidth;
    return {l.shpLeft - 50, l.buttonTop - l.buttonHeight / 2, l.shpWidth + 100};
}

void WelcomeExit(Run& run) { QuitSetup(run, Form::frmWelcome, kExitUserLeft); }

}  // namespace rigwell
