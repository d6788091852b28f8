// What the Setup and Preferences dialogs do with their fields: the store's values when they
// open, the checks of Save and Cancel, and what Save writes.
#pragma once

#include "base/dialogue.h"
#include "base/text_case.h"
#include "settings/settings_store.h"

#include <functional>
#include <string>

namespace postvane {

// The board logon the mail script needs. Only the first empty value is reported; true when
// all three are filled.
bool CheckLogon(const std::string& loginName, const std::string& password, const std::string& wcPath,
                Dialogue& dialogue);

struct SetupFields {
    std::string loginName;  // SetupTextBox(0)
    std::string password;   // SetupTextBox(1)
    std::string wcPath;     // SetupTextBox(2)
};

// The fields from the store; the matching settings are refreshed with them.
SetupFields OpenSetup(SettingsBackend& store, MailerSettings& settings);
// Save: with all three filled, writes them (the password in upper case); the settings are
// reloaded whether or not. True when the dialog closes.
bool SaveSetup(const SetupFields& fields, SettingsBackend& store, MailerSettings& settings, Dialogue& dialogue,
               UpperCaseFn upperCase);
// Cancel: closes, writing nothing, only when all three are filled.
bool CancelSetup(const SetupFields& fields, Dialogue& dialogue);

struct PreferenceFields {
    std::string uploadFolder;  // TextBox(0)
    bool runMenu = false;      // ChkBox
};

PreferenceFields OpenPreferences(SettingsBackend& store, MailerSettings& settings);
// Shows or hides the Run menu at once and writes both preferences.
void SavePreferences(const PreferenceFields& fields, SettingsBackend& store,
                     const std::function<void(bool shown)>& showRunMenu);

}  // namespace postvane
