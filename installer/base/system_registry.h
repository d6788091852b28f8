// The system's registry calls, as the installer's logic needs them. Each returns the
// system's result code (0 success, 2 not found, 259 no more items, ...).
#pragma once

#include <cstdint>
#include <string>

namespace rigwell {

// A key handle as the system hands it out.
using RegKey = uint64_t;

// The predefined roots, with the system's values.
inline constexpr RegKey kHkeyClassesRoot = 0xFFFFFFFF80000000ull;
inline constexpr RegKey kHkeyCurrentUser = 0xFFFFFFFF80000001ull;
inline constexpr RegKey kHkeyLocalMachine = 0xFFFFFFFF80000002ull;
inline constexpr RegKey kHkeyUsers = 0xFFFFFFFF80000003ull;

// The name of a predefined root ("HKEY_LOCAL_MACHINE"); "" for any other key.
inline std::string RootKeyName(RegKey key) {
    switch (key) {
    case kHkeyClassesRoot: return "HKEY_CLASSES_ROOT";
    case kHkeyCurrentUser: return "HKEY_CURRENT_USER";
    case kHkeyLocalMachine: return "HKEY_LOCAL_MACHINE";
    case kHkeyUsers: return "HKEY_USERS";
    default: return "";
    }
}

inline constexpr uint32_t kRegSz = 1;
inline constexpr uint32_t kRegExpandSz = 2;
inline constexpr uint32_t kRegDword = 4;
inline constexpr long kRegNoMoreItems = 259;

class SystemRegistry {
public:
    virtual ~SystemRegistry() = default;
    virtual long CreateKey(RegKey parent, const std::string& subkey, RegKey& key) = 0;
    virtual long OpenKey(RegKey parent, const std::string& subkey, RegKey& key) = 0;
    virtual long CloseKey(RegKey key) = 0;
    virtual long DeleteKey(RegKey parent, const std::string& subkey) = 0;
    // The name of the index-th subkey into `buffer` (its size is the buffer size), NUL-terminated.
    virtual long EnumKey(RegKey key, uint32_t index, std::string& buffer) = 0;
    // Without `data`, only the type and the size in bytes; with it, `size` bytes are read into it.
    virtual long QueryValue(RegKey key, const std::string& name, uint32_t& type, std::string* data,
                            uint32_t& size) = 0;
    virtual long SetValue(RegKey key, const std::string& name, uint32_t type, const std::string& data) = 0;
};

}  // namespace rigwell
