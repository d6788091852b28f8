// What the Setup and Preferences dialogs do with their fields: the store's values when they
// open, the checks of Save and Cancel, and what Save writes.
#pragma once

#include "base/dialogue.h"
#include "base/run_error.h"
#include "base/text_case.h"
#include "settings/settings_store.h"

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

// What a Save that could not be stored shows: "The settings could not be saved." and the
// system's reason, with the stop icon.
void ReportNotSaved(const RunError& failure, Dialogue& dialogue);

// The fields from the store; the matching settings are refreshed with them.
SetupFields OpenSetup(SettingsBackend& store, MailerSettings& settings);
// Save: with all three filled, writes them (the password in upper case), all or none; the
// settings are reloaded whether or not. True when the dialog closes; a write the store refused
// is reported and keeps it open.
bool SaveSetup(const SetupFields& fields, SettingsBackend& store, MailerSettings& settings, Dialogue& dialogue,
               UpperCaseFn upperCase);
// Cancel: closes, writing nothing, only when all three are filled.
bool CancelSetup(const SetupFields& fields, Dialogue& dialogue);

struct PreferenceFields {
    std::string uploadFolder;  // TextBox(0)
    bool runMenu = false;      // ChkBox
};

PreferenceFields OpenPreferences(SettingsBackend& store, MailerSettings& settings);
// Save: writes both preferences, all or none. True when the dialog closes (the caller then
// shows or hides the Run menu); a write the store refused is reported and keeps it open.
bool SavePreferences(const PreferenceFields& fields, SettingsBackend& store, Dialogue& dialogue);

}  // namespace postvane
