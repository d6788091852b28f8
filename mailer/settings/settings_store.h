// What Postvane remembers between runs: text values addressed by section and key in the
// per-user store of application "Postvane". The board password is kept sealed at rest.
#pragma once

#include <optional>
#include <span>
#include <string>

namespace postvane {

inline constexpr char kSettingsSection[] = "Settings";
inline constexpr char kPreferencesSection[] = "Preferences";

inline constexpr char kDefaultLoginNameKey[] = "Default Login Name";
inline constexpr char kDefaultLoginPasswordKey[] = "Default Login Password";
inline constexpr char kWcPathKey[] = "WcPath";
inline constexpr char kUserListKey[] = "UserList";
inline constexpr char kUserListFolderKey[] = "UserListFolder";
inline constexpr char kUploadFolderKey[] = "Upload Folder";
inline constexpr char kColorsKey[] = "Colors";
inline constexpr char kViewRunMenuKey[] = "View Run Menu";

// The platform side of the store: raw text values, and the per-user protection of secrets.
class SettingsBackend {
public:
    virtual ~SettingsBackend() = default;
    // Nothing when the key has never been written.
    virtual std::optional<std::string> Get(const std::string& section, const std::string& key) = 0;
    // Stores the value, or throws RunError with the system's number and reason.
    virtual void Put(const std::string& section, const std::string& key, const std::string& value) = 0;
    // The key reads as never written afterwards; throws RunError when it cannot be removed.
    virtual void Remove(const std::string& section, const std::string& key) = 0;
    // Bytes sealed for the current user, and opened again; nothing when that fails.
    virtual std::optional<std::string> Protect(const std::string& plain) = 0;
    virtual std::optional<std::string> Unprotect(const std::string& sealed) = 0;
};

// The in-memory copy that the program reads after start-up.
struct MailerSettings {
    std::string DefaultLoginName;
    std::string DefaultLoginPassword;
    std::string WcPath;
    std::string UploadFolderPath;
    std::string Colors;
    std::string ViewRunMenu;
};

// The stored text, or `fallback` when the key has never been written. Never fails.
std::string ReadSetting(SettingsBackend& store, const std::string& section, const std::string& key,
                        const std::string& fallback);
// Throws RunError when the value cannot be stored.
void WriteSetting(SettingsBackend& store, const std::string& section, const std::string& key,
                  const std::string& value);

struct Setting {
    const char* section;
    const char* key;
    std::string value;
};
// Writes the values in order, all or none: when one cannot be stored, the keys written before
// it get back what they held (or read as never written again) and its RunError is raised.
void WriteSettings(SettingsBackend& store, std::span<const Setting> settings);
void LoadSettings(SettingsBackend& store, MailerSettings& settings);

// The sealed text form: a marker, then the protected bytes in Base64.
inline constexpr char kSealedMarker[] = "{sealed}";
std::string SealSecret(SettingsBackend& store, const std::string& plain);
// The plain text of a sealed value, or "" when it cannot be opened; a value not in the
// sealed form is the plain text itself.
std::string OpenSecret(SettingsBackend& store, const std::string& stored);

std::string Base64Encode(const std::string& bytes);
std::optional<std::string> Base64Decode(const std::string& text);

}  // namespace postvane
