#include "settings/setup_dialog.h"

namespace postvane {

bool CheckLogon(const std::string& loginName, const std::string& password, const std::string& wcPath,
                Dialogue& dialogue) {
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
        if (check.value.empty()) {
            dialogue.Message(check.text, check.title, kIconExclamation);
            return false;
        }
    }
    return true;
}

SetupFields OpenSetup(SettingsBackend& store, MailerSettings& settings) {
    settings.DefaultLoginName = ReadSetting(store, kSettingsSection, kDefaultLoginNameKey, "");
    settings.DefaultLoginPassword = ReadSetting(store, kSettingsSection, kDefaultLoginPasswordKey, "");
    settings.WcPath = ReadSetting(store, kSettingsSection, kWcPathKey, "");
    return {settings.DefaultLoginName, settings.DefaultLoginPassword, settings.WcPath};
}

bool SaveSetup(const SetupFields& fields, SettingsBackend& store, MailerSettings& settings, Dialogue& dialogue,
               UpperCaseFn upperCase) {
    bool complete = CheckLogon(fields.loginName, fields.password, fields.wcPath, dialogue);
    if (complete) {
        WriteSetting(store, kSettingsSection, kDefaultLoginNameKey, fields.loginName);
        WriteSetting(store, kSettingsSection, kDefaultLoginPasswordKey, upperCase(fields.password));
        WriteSetting(store, kSettingsSection, kWcPathKey, fields.wcPath);
    }
    LoadSettings(store, settings);
    return complete;
}

bool CancelSetup(const SetupFields& fields, Dialogue& dialogue) {
    return CheckLogon(fields.loginName, fields.password, fields.wcPath, dialogue);
}

PreferenceFields OpenPreferences(SettingsBackend& store, MailerSettings& settings) {
    settings.UploadFolderPath = ReadSetting(store, kPreferencesSection, kUploadFolderKey, "");
    settings.ViewRunMenu = ReadSetting(store, kPreferencesSection, kViewRunMenuKey, "");
    return {settings.UploadFolderPath, settings.ViewRunMenu == "True"};
}

void SavePreferences(const PreferenceFields& fields, SettingsBackend& store,
                     const std::function<void(bool shown)>& showRunMenu) {
    showRunMenu(fields.runMenu);
    WriteSetting(store, kPreferencesSection, kViewRunMenuKey, fields.runMenu ? "True" : "False");
    WriteSetting(store, kPreferencesSection, kUploadFolderKey, fields.uploadFolder);
}

}  // namespace postvane
