/*
 * Brings the shown window into its stored state; settings are loaded first, because the first-run
 * test, the colour scheme and the Run menu all read them.
 */
#include "core/startup.h"

namespace postvane {

bool IsFirstRun(const MailerSettings& s) {
    return s.DefaultLoginName.empty() && s.DefaultLoginPassword.empty() && s.WcPath.empty();
}

void FinishStartup(SettingsBackend& store, MailerSettings& settings, Dialogue& dialogue, StartupWindow& window) {
    LoadSettings(store, settings);
    if (IsFirstRun(settings)) {
        dialogue.Message("Make sure you move Postvane.wcx to your Wc5 Home Folder before mailing the first time.",
                         "Remember", kIconInformation);
        dialogue.Message("You must complete the setup before running Postvane", "Remember", kIconInformation);
        window.OpenSetupDialog();
    }
    // A value that names no scheme, such as "7", skips this step, so neither window nor store
    // changes.
    if (auto scheme = ColorSchemeIndex(settings.Colors)) ChooseColorScheme(*scheme, window, store);
    window.ShowRunMenu(settings.ViewRunMenu == "True");
    window.FocusSubject();
}

}  // namespace postvane
