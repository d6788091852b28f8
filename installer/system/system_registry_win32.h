// The system's registry calls of advapi32.
#pragma once

#include "base/system_registry.h"

namespace rigwell {

// Implements the registry interface directly on the system's registry, holding no state of its
// own: each call depends on its arguments alone, and the caller keeps track of open keys and
// closes them.
class Win32Registry : public SystemRegistry {
public:
    long CreateKey(RegKey parent, const std::string& subkey, RegKey& key) override;
    long OpenKey(RegKey parent, const std::string& subkey, RegKey& key) override;
    long CloseKey(RegKey key) override;
    long DeleteKey(RegKey parent, const std::string& subkey) override;
    long EnumKey(RegKey key, uint32_t index, std::string& buffer) override;
    long QueryValue(RegKey key, const std::string& name, uint32_t& type, std::string* data, uint32_t& size) override;
    long SetValue(RegKey key, const std::string& name, uint32_t type, const std::string& data) override;
};

}  // namespace rigwell
