#include "settings/settings_store.h"

#include "base/run_error.h"

#include <array>
#include <utility>
#include <vector>

namespace postvane {

namespace {

// The position of a character is its 6-bit value; encoding reads the table forwards and decoding
// builds the reverse from it.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Reading and writing must agree on this test, or a sealed value would be shown raw.
bool IsPassword(const std::string& section, const std::string& key) {
    return section == kSettingsSection && key == kDefaultLoginPasswordKey;
}

}  // namespace

// Packs three bytes into 24 bits and cuts them into four 6-bit values. "Hi" gives 0x486900, so the
// values 18, 6 and 36 and one "=": "SGk=".
std::string Base64Encode(const std::string& bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        // Without the cast a byte above 127 could be negative and fill the higher bits with ones.
        unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size()) v |= static_cast<unsigned char>(bytes[i + 2]);
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += i + 1 < bytes.size() ? kAlphabet[(v >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? kAlphabet[v & 63] : '=';
    }
    return out;
}

std::optional<std::string> Base64Decode(const std::string& text) {
    if (text.size() % 4 != 0) return std::nullopt;
    std::array<int, 256> value{};
    value.fill(-1);
    for (int i = 0; i < 64; ++i) value[static_cast<unsigned char>(kAlphabet[i])] = i;
    std::string out;
    for (size_t i = 0; i < text.size(); i += 4) {
        unsigned v = 0;
        int padding = 0;
        for (size_t k = 0; k < 4; ++k) {
            char ch = text[i + k];
            // Padding counts only in the last two places of the last group. Anywhere else "=" has
            // no value in the table and the text is refused, as is a character that follows
            // padding.
            if (ch == '=' && i + 4 == text.size() && k >= 2) {
                ++padding;
                v <<= 6;
                continue;
            }
            int d = value[static_cast<unsigned char>(ch)];
            if (d < 0 || padding) return std::nullopt;
            v = (v << 6) | static_cast<unsigned>(d);
        }
        // One "=" leaves two bytes and two leave one: "SGk=" gives back "Hi".
        out += static_cast<char>((v >> 16) & 0xFF);
        if (padding < 2) out += static_cast<char>((v >> 8) & 0xFF);
        if (padding < 1) out += static_cast<char>(v & 0xFF);
    }
    return out;
}

std::string SealSecret(SettingsBackend& store, const std::string& plain) {
    // An empty secret stays empty, without a marker.
    if (plain.empty()) return plain;
    auto sealed = store.Protect(plain);
    // Without the protection facility nothing is stored rather than the secret in the clear.
    return sealed ? kSealedMarker + Base64Encode(*sealed) : std::string();
}

std::string OpenSecret(SettingsBackend& store, const std::string& stored) {
    if (stored.rfind(kSealedMarker, 0) != 0) return stored;
    // Sealed for another user or machine, or damaged: no secret, and nothing of the raw text.
    auto bytes = Base64Decode(stored.substr(sizeof kSealedMarker - 1));
    if (!bytes) return "";
    return store.Unprotect(*bytes).value_or("");
}

std::string ReadSetting(SettingsBackend& store, const std::string& section, const std::string& key,
                        const std::string& fallback) {
    auto stored = store.Get(section, key);
    // The fallback is for an absent key only; a stored empty text, or a password that cannot be
    // opened, comes back as "".
    if (!stored) return fallback;
    return IsPassword(section, key) ? OpenSecret(store, *stored) : *stored;
}

void WriteSetting(SettingsBackend& store, const std::string& section, const std::string& key,
                  const std::string& value) {
    store.Put(section, key, IsPassword(section, key) ? SealSecret(store, value) : value);
}

void WriteSettings(SettingsBackend& store, std::span<const Setting> settings) {
    std::vector<std::optional<std::string>> before;
    for (const Setting& setting : settings) {
        std::optional<std::string> held = store.Get(setting.section, setting.key);
        try {
            WriteSetting(store, setting.section, setting.key, setting.value);
        } catch (const RunError&) {
            // What was held is put back as it was stored (a password stays sealed).
            for (size_t i = before.size(); i-- > 0;) {
                const Setting& written = settings[i];
                IgnoreErrors([&] {
                    if (before[i])
                        store.Put(written.section, written.key, *before[i]);
                    else
                        store.Remove(written.section, written.key);
                });
            }
            throw;
        }
        before.push_back(std::move(held));
    }
}

// Overwrites all six fields; absent keys give empty text, except for the two with defaults of
// their own.
void LoadSettings(SettingsBackend& store, MailerSettings& s) {
    s.DefaultLoginName = ReadSetting(store, kSettingsSection, kDefaultLoginNameKey, "");
    s.DefaultLoginPassword = ReadSetting(store, kSettingsSection, kDefaultLoginPasswordKey, "");
    s.WcPath = ReadSetting(store, kSettingsSection, kWcPathKey, "");
    s.UploadFolderPath = ReadSetting(store, kPreferencesSection, kUploadFolderKey, "");
    s.Colors = ReadSetting(store, kPreferencesSection, kColorsKey, "0");
    s.ViewRunMenu = ReadSetting(store, kPreferencesSection, kViewRunMenuKey, "False");
}

}  // namespace postvane
