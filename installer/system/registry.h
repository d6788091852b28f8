// The registry as the installer uses it: keys and values on top of the system's calls, each
// change of the machine a logged action, every opened key's path remembered for the log.
#pragma once

#include "base/run.h"
#include "base/undo_notes.h"

#include <cstdint>
#include <optional>
#include <string>

namespace rigwell {

inline constexpr char kCurrentVersionKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion";

// Creates or opens parent\keyPath\subkey; logged as "RegKey" when there is a subkey. A failure
// is reported with text 462.
bool CreateRegKey(Run& run, RegKey parent, const std::string& keyPath, std::string subkey, RegKey& newKey);
// A REG_SZ value (nothing at all for key 0) or a REG_DWORD value, logged as "RegValue"
// unless `log` is false. A failure is reported with text 462.
bool SetRegValue(Run& run, RegKey key, const std::string& name, const std::string& value, bool log = true);
bool SetRegValue(Run& run, RegKey key, const std::string& name, int32_t value, bool log = true);
// What the value holds now, as the system stores it; nothing when there is no such value.
std::optional<StoredValue> StoredValueOf(Run& run, RegKey key, const std::string& name);
// A REG_SZ value; false for any other type.
bool QueryRegValue(Run& run, RegKey key, const std::string& name, std::string& value);
bool OpenRegKey(Run& run, RegKey parent, const std::string& subkey, RegKey& newKey);
bool CloseRegKey(Run& run, RegKey key);
bool DeleteRegKey(Run& run, RegKey parent, const std::string& subkey);
// The system's result: 0, or 259 past the last subkey.
long EnumRegKey(Run& run, RegKey key, uint32_t index, std::string& name);

// A key opened or created through OpenRegKey or CreateRegKey, closed with CloseRegKey when the
// owner goes (or on Close) unless it was never opened. The routines keep the order in which
// they open, read and close; the owner only makes the close sure.
class OwnedRegKey {
public:
    explicit OwnedRegKey(Run& run) : run_(run) {}
    OwnedRegKey(const OwnedRegKey&) = delete;
    OwnedRegKey& operator=(const OwnedRegKey&) = delete;
    ~OwnedRegKey() { Close(); }

    // Where OpenRegKey or CreateRegKey puts the new handle.
    RegKey& Out() {
        Close();
        return key_;
    }
    RegKey get() const { return key_; }
    void Close();

private:
    Run& run_;
    RegKey key_ = 0;
};

// The root's name, the recorded path, or "".
std::string KeyPathOf(Run& run, RegKey key);
void RememberKeyPath(Run& run, RegKey key, const std::string& path);
// The recorded path of the handle, or nothing.
const std::string* FindOpenKey(Run& run, RegKey key);

// The shared program-files directory with a trailing backslash, or "" on the old shell.
std::string GetCommonFilesDir(Run& run);
// The data-access components' directory with a trailing backslash; recorded when missing.
std::string GetDaoDir(Run& run);
// No subkey of the key has a "DisplayName" equal to the name.
bool IsDisplayNameFree(Run& run, RegKey key, const std::string& name);

}  // namespace rigwell
