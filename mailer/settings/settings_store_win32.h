// The settings store in the user's registry hive: HKEY_CURRENT_USER\Software\Postvane\<section>,
// one text value a key; secrets sealed for the current user with the data-protection API.
#pragma once

#include "settings/settings_store.h"

#include <string>
#include <utility>

namespace postvane {

inline constexpr char kSettingsRegistryRoot[] = "Software\\Postvane";

class RegistrySettings : public SettingsBackend {
public:
    // `root` is the key below HKEY_CURRENT_USER that holds the sections.
    explicit RegistrySettings(std::string root = kSettingsRegistryRoot) : root_(std::move(root)) {}

    std::optional<std::string> Get(const std::string& section, const std::string& key) override;
    void Put(const std::string& section, const std::string& key, const std::string& value) override;
    void Remove(const std::string& section, const std::string& key) override;
    std::optional<std::string> Protect(const std::string& plain) override;
    std::optional<std::string> Unprotect(const std::string& sealed) override;

private:
    std::string SectionKey(const std::string& section) const { return root_ + "\\" + section; }
    std::string root_;
};

}  // namespace postvane
