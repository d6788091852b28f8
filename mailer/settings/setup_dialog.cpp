/*
 * Does the work behind the Setup and Preferences dialogs without touching a window. Opening reads
 * the store into the settings object and returns the same values as fields. Saving passes the
 * values as one group to WriteSettings through Store, which turns a RunError into a message and a
 * false result. Setup also runs CheckLogon before a save or a cancel, and the bool results tell
 * the caller whether the dialog may close.
 */
#include "settings/setup_dialog.h"

namespace postvane {

bool CheckLogon(const std::string& loginName, const std::string& password, const std::string& wcPath,
                Dialogue& dialogue) {
    // Holds the value by reference, so the table copies no strings and is valid only during the
    // call.
    struct Check {
        const std::string& value;
        const char* text;
        const char* title;
    };
    const Check checks[] = {
        {loginName, "You have not saved a Default Login Name.", "No Default Login Name"},
        {password, "You have not saved a Default Login Password.", "No Default Login Password"},
        {wcPath, "You have not saved a Path to Wildcat!5.", "No Wc5 Path"},
    };
    for (const auto& check : checks) {
        // The table order decides which message appears: with name and path both empty, only the
        // name is reported. Nothing is trimmed, so a single space counts as filled.
        if (check.value.empty()) {
            dialogue.Message(check.text, check.title, kIconExclamation);
            return false;
        }
    }
    return true;
}

void ReportNotSaved(const RunError& failure, Dialogue& dialogue) {
    dialogue.Message(std::string("The settings could not be saved.\r") + failure.what(), "Settings Not Saved",
                     kIconStop);
}

namespace {

// Writes the values, all or none; false, with the refusal reported, when the store refused one.
bool Store(SettingsBackend& store, std::span<const Setting> values, Dialogue& dialogue) {
    // Only a RunError becomes a message; other exceptions pass through to the caller.
    try {
        WriteSettings(store, values);
        return true;
    } catch (const RunError& failure) {
        ReportNotSaved(failure, dialogue);
        return false;
    }
}

}  // namespace

SetupFields OpenSetup(SettingsBackend& store, MailerSettings& settings) {
    // Absent keys read as "", so a stale value in the settings is replaced by an empty one.
    settings.DefaultLoginName = ReadSetting(store, kSettingsSection, kDefaultLoginNameKey, "");
    settings.DefaultLoginPassword = ReadSetting(store, kSettingsSection, kDefaultLoginPasswordKey, "");
    settings.WcPath = ReadSetting(store, kSettingsSection, kWcPathKey, "");
    return {settings.DefaultLoginName, settings.DefaultLoginPassword, settings.WcPath};
}

bool SaveSetup(const SetupFields& fields, SettingsBackend& store, MailerSettings& settings, Dialogue& dialogue,
               UpperCaseFn upperCase) {
    bool saved = CheckLogon(fields.loginName, fields.password, fields.wcPath, dialogue);
    if (saved) {
        // The values are written in this order. Upper case is applied only to what is stored; the
        // caller's fields keep the text as typed.
        const Setting values[] = {{kSettingsSection, kDefaultLoginNameKey, fields.loginName},
                                  {kSettingsSection, kDefaultLoginPasswordKey, upperCase(fields.password)},
                                  {kSettingsSection, kWcPathKey, fields.wcPath}};
        saved = Store(store, values, dialogue);
    }
    // Runs after a failed check or a refused write too, so the settings match the store and not
    // the rejected fields. It reloads every setting LoadSettings covers, not just these three.
    LoadSettings(store, settings);
    return saved;
}

bool CancelSetup(const SetupFields& fields, Dialogue& dialogue) {
    return CheckLogon(fields.loginName, fields.password, fields.wcPath, dialogue);
}

PreferenceFields OpenPreferences(SettingsBackend& store, MailerSettings& settings) {
    settings.UploadFolderPath = ReadSetting(store, kPreferencesSection, kUploadFolderKey, "");
    // An absent key gives "" here, where LoadSettings gives "False". Both leave the box clear,
    // because only "True" ticks it.
    settings.ViewRunMenu = ReadSetting(store, kPreferencesSection, kViewRunMenuKey, "");
    // The comparison is exact, so "true" in lower case counts as off.
    return {settings.UploadFolderPath, settings.ViewRunMenu == "True"};
}

// No settings object is passed in, so values already loaded stay as they were until they are read
// again.
bool SavePreferences(const PreferenceFields& fields, SettingsBackend& store, Dialogue& dialogue) {
    const Setting values[] = {{kPreferencesSection, kViewRunMenuKey, fields.runMenu ? "True" : "False"},
                              {kPreferencesSection, kUploadFolderKey, fields.uploadFolder}};
    return Store(store, values, dialogue);
}

}  // namespace postvane
