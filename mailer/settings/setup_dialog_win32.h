// SetupScr and PrefScr, modal over their owner; each returns once its dialog is closed.
#pragma once

#include "settings/settings_store.h"

#include <windows.h>

#include <functional>

namespace postvane {

void OpenSetupScr(HWND owner, SettingsBackend& store, MailerSettings& settings);
void OpenPrefScr(HWND owner, SettingsBackend& store, MailerSettings& settings,
                 const std::function<void(bool shown)>& showRunMenu);

}  // namespace postvane
