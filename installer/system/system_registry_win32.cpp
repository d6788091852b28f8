#include "system/system_registry_win32.h"

#include "base/win32.h"

#include <algorithm>

namespace rigwell {

namespace {

HKEY Handle(RegKey key) { return reinterpret_cast<HKEY>(static_cast<uintptr_t>(key)); }
RegKey Key(HKEY handle) { return static_cast<RegKey>(reinterpret_cast<uintptr_t>(handle)); }

}  // namespace

long Win32Registry::CreateKey(RegKey parent, const std::string& subkey, RegKey& key) {
    HKEY made = nullptr;
    LONG result = RegCreateKeyA(Handle(parent), subkey.c_str(), &made);
    // Written on success only: after a failure the caller's variable keeps its earlier value.
    if (result == ERROR_SUCCESS) key = Key(made);
    return result;
}

long Win32Registry::OpenKey(RegKey parent, const std::string& subkey, RegKey& key) {
    HKEY opened = nullptr;
    LONG result = RegOpenKeyA(Handle(parent), subkey.c_str(), &opened);
    if (result == ERROR_SUCCESS) key = Key(opened);
    return result;
}

long Win32Registry::CloseKey(RegKey key) { return RegCloseKey(Handle(key)); }

// RegDeleteKeyA refuses a key that still has subkeys, so a tree has to be deleted from its leaves
// up.
long Win32Registry::DeleteKey(RegKey parent, const std::string& subkey) {
    return RegDeleteKeyA(Handle(parent), subkey.c_str());
}

// The buffer's current size is the room offered, so size it before the call. It is not shortened
// to the name, which ends at the first null.
long Win32Registry::EnumKey(RegKey key, uint32_t index, std::string& buffer) {
    return RegEnumKeyA(Handle(key), index, buffer.data(), static_cast<DWORD>(buffer.size()));
}

long Win32Registry::QueryValue(RegKey key, const std::string& name, uint32_t& type, std::string* data,
                               uint32_t& size) {
    DWORD valueType = 0;
    // Without data only the type and the byte count are asked for. With it the smaller size
    // counts: 300 offered for a string of 256 passes 256, so the call cannot write past the
    // string.
    DWORD bytes = data ? static_cast<DWORD>(std::min<size_t>(size, data->size())) : 0;
    LONG result = RegQueryValueExA(Handle(key), name.c_str(), nullptr, &valueType,
                                   data ? reinterpret_cast<BYTE*>(data->data()) : nullptr, &bytes);
    type = valueType;
    size = bytes;
    return result;
}

long Win32Registry::SetValue(RegKey key, const std::string& name, uint32_t type, const std::string& data) {
    return RegSetValueExA(Handle(key), name.c_str(), 0, type, reinterpret_cast<const BYTE*>(data.data()),
                          static_cast<DWORD>(data.size()));
}

}  // namespace rigwell
