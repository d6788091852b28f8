// The settings store in the user's registry hive: HKEY_CURRENT_USER\Software\Postvane\<section>,
// one text value a key; secrets sealed for the current user with the data-protection API.
#pragma once

#include "settings/settings_store.h"

namespace postvane {

class RegistrySettings : public SettingsBackend {
public:
    std::optional<std::string> Get(const std::string& section, const std::string& key) override;
    void Put(const std::string& section, const std::string& key, const std::string& value) override;
    std::optional<std::string> Protect(const std::string& plain) override;
    std::optional<std::string> Unprotect(const std::string& sealed) override;
};

inline constexpr char kSettingsRegistryRoot[] = "Software\\Postvane";

}  // namespace postvane
