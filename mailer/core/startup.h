// Start-up once the main window is shown: settings loaded, first-run reminders and setup,
// the stored colour scheme and Run-menu preference applied, the focus in the subject box.
#pragma once

#include "base/dialogue.h"
#include "editing/color_schemes.h"
#include "settings/settings_store.h"

namespace postvane {

class StartupWindow : public ColorSchemeView {
public:
    virtual void OpenSetupDialog() = 0;  // modal; returns when it is closed
    virtual void ShowRunMenu(bool shown) = 0;
    virtual void FocusSubject() = 0;
};

bool IsFirstRun(const MailerSettings& settings);

void FinishStartup(SettingsBackend& store, MailerSettings& settings, Dialogue& dialogue, StartupWindow& window);

}  // namespace postvane
