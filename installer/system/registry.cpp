#include "system/registry.h"

#include "base/messages.h"
#include "base/paths.h"
#include "base/text.h"
#include "base/install_log.h"
#include "base/run_error.h"

#include <utility>

namespace rigwell {

namespace {

void ReportRegistryFailure(Run& run) {
    SetupMessage(run, LoadResText(run, kTextRegistryError), kIconExclamation, run.g.AppTitle);
}

// Writes the value inside its logged action, with what the value held before; `data` is what
// the system stores.
bool WriteValue(Run& run, RegKey key, const std::string& name, uint32_t type, const std::string& data, bool log) {
    if (log) {
        const std::string path = KeyPathOf(run, key);
        NewLogAction(run, "RegValue", Quoted(path) + ", " + Quoted(name));
        AddLogUndoNote(run, {UndoNote::Kind::OldValue, path, name, StoredValueOf(run, key, name)});
    }
    if (run.os.registry.SetValue(key, name, type, data) == 0) {
        if (log) CommitLogAction(run);
        return true;
    }
    ReportRegistryFailure(run);
    if (log) AbortLogAction(run);
    return false;
}

}  // namespace

std::optional<StoredValue> StoredValueOf(Run& run, RegKey key, const std::string& name) {
    StoredValue value;
    uint32_t size = 0;
    if (run.os.registry.QueryValue(key, name, value.type, nullptr, size) != 0) return std::nullopt;
    std::string data(size, '\0');
    if (run.os.registry.QueryValue(key, name, value.type, &data, size) != 0) return std::nullopt;
    value.data = data.substr(0, size);
    return value;
}

bool CreateRegKey(Run& run, RegKey parent, const std::string& keyPath, std::string subkey, RegKey& newKey) {
    if (keyPath.empty()) return false;
    if (!subkey.empty() && subkey[0] == '\\') subkey.erase(0, 1);
    std::string fullPath = subkey.empty() ? keyPath : keyPath + "\\" + subkey;
    std::string parentName = KeyPathOf(run, parent);
    bool logged = !subkey.empty();
    if (logged) {
        NewLogAction(run, "RegKey", Quoted(parentName + "\\" + keyPath) + ", " + Quoted(subkey));
        RegKey existing = 0;
        bool existed = run.os.registry.OpenKey(parent, fullPath, existing) == 0;
        if (existed) run.os.registry.CloseKey(existing);
        AddLogUndoNote(run, {existed ? UndoNote::Kind::KeyExisted : UndoNote::Kind::NewKey, "", "", std::nullopt});
    }
    if (run.os.registry.CreateKey(parent, fullPath, newKey) == 0) {
        if (logged) CommitLogAction(run);
        RememberKeyPath(run, newKey, parentName + "\\" + fullPath);
        return true;
    }
    ReportRegistryFailure(run);
    if (logged) AbortLogAction(run);
    return false;
}

bool SetRegValue(Run& run, RegKey key, const std::string& name, const std::string& value, bool log) {
    if (key == 0) return false;
    // The stored size counts the terminating null, so "abc" is written as four bytes.
    return WriteValue(run, key, name, kRegSz, value + '\0', log);
}

bool SetRegValue(Run& run, RegKey key, const std::string& name, int32_t value, bool log) {
    auto bits = static_cast<uint32_t>(value);
    std::string data;
    // Low byte first: -2 is 0xFFFFFFFE and is stored as FE FF FF FF.
    for (int shift = 0; shift < 32; shift += 8) data += static_cast<char>((bits >> shift) & 0xFF);
    return WriteValue(run, key, name, kRegDword, data, log);
}

bool QueryRegValue(Run& run, RegKey key, const std::string& name, std::string& value) {
    uint32_t type = 0;
    uint32_t size = 0;
    // A null buffer asks for type and size alone. Every false return leaves `value` as it was.
    if (run.os.registry.QueryValue(key, name, type, nullptr, size) != 0 || type != kRegSz) return false;
    std::string buffer(size, '\0');
    if (run.os.registry.QueryValue(key, name, type, &buffer, size) != 0) return false;
    value = CutAtNull(buffer.substr(0, size));
    return true;
}

bool OpenRegKey(Run& run, RegKey parent, const std::string& subkey, RegKey& newKey) {
    std::string parentName = KeyPathOf(run, parent);
    if (run.os.registry.OpenKey(parent, subkey, newKey) != 0) return false;
    RememberKeyPath(run, newKey, parentName + "\\" + subkey);
    return true;
}

bool CloseRegKey(Run& run, RegKey key) { return run.os.registry.CloseKey(key) == 0; }

bool DeleteRegKey(Run& run, RegKey parent, const std::string& subkey) {
    return run.os.registry.DeleteKey(parent, subkey) == 0;
}

long EnumRegKey(Run& run, RegKey key, uint32_t index, std::string& name) {
    constexpr size_t kNameBuffer = 300;
    std::string buffer(kNameBuffer, '\0');
    long result = run.os.registry.EnumKey(key, index, buffer);
    // The name is overwritten on failure too, so callers must check the result first.
    name = CutAtNull(buffer);
    return result;
}

void OwnedRegKey::Close() {
    if (key_ == 0) return;
    // The handle is cleared before the close, so a second Close or the destructor finds 0 and does
    // nothing.
    RegKey key = std::exchange(key_, 0);
    IgnoreErrors([&] { CloseRegKey(run_, key); });
}

std::string KeyPathOf(Run& run, RegKey key) {
    std::string root = RootKeyName(key);
    if (!root.empty()) return root;
    const std::string* recorded = FindOpenKey(run, key);
    return recorded ? *recorded : "";
}

void RememberKeyPath(Run& run, RegKey key, const std::string& path) { run.keyPaths[key] = path; }

const std::string* FindOpenKey(Run& run, RegKey key) {
    auto it = run.keyPaths.find(key);
    return it == run.keyPaths.end() ? nullptr : &it->second;
}

std::string GetCommonFilesDir(Run& run) {
    std::string dir;
    if (HasNewShell(run)) {
        OwnedRegKey key(run);
        if (OpenRegKey(run, kHkeyLocalMachine, kCurrentVersionKey, key.Out()))
            QueryRegValue(run, key.get(), "CommonFilesDir", dir);
    }
    // An empty result must stay empty: a lone backslash would mean the root of the current drive.
    if (!dir.empty()) WithBackslash(dir);
    return dir;
}

std::string GetDaoDir(Run& run) {
    const std::string daoKey = "SOFTWARE\\Microsoft\\Shared Tools\\DAO";
    std::string path;
    {
        OwnedRegKey key(run);
        if (OpenRegKey(run, kHkeyLocalMachine, daoKey, key.Out())) QueryRegValue(run, key.get(), "Path", path);
    }
    if (!path.empty()) {
        // The value names a file: "C:\X\DAO\DAO3032.DLL" gives "C:\X\DAO\".
        std::string dir = ParentDirOf(run, path);
        WithBackslash(dir);
        return dir;
    }
    // Without a shared program-files directory the new shell's base would be a relative path,
    // which must not be recorded; the old shell's place serves then.
    std::string common = GetCommonFilesDir(run);
    std::string base =
        common.empty() ? run.g.WindowsDir + "MSAPPS\\" : common + LoadResText(run, kTextSharedFolderName);
    std::string dir = base + "DAO\\";
    OwnedRegKey key(run);
    // The empty subkey and the false below keep both changes out of the log. The directory is
    // returned even when recording it fails.
    if (CreateRegKey(run, kHkeyLocalMachine, daoKey, "", key.Out()))
        SetRegValue(run, key.get(), "Path", dir + "DAO3032.DLL", false);
    return dir;
}

bool IsDisplayNameFree(Run& run, RegKey key, const std::string& name) {
    for (uint32_t index = 0;; ++index) {
        std::string subkey;
        if (EnumRegKey(run, key, index, subkey) != 0) return true;
        OwnedRegKey sub(run);
        // Skipping still advances the index, and `sub` is closed at the end of each pass.
        if (!OpenRegKey(run, key, subkey, sub.Out())) continue;
        std::string value;
        if (QueryRegValue(run, sub.get(), "DisplayName", value) && EqualNoCase(value, name)) return false;
    }
}

}  // namespace rigwell
