#include "settings/settings_store_win32.h"

#include <windows.h>
#include <wincrypt.h>

#include <vector>

namespace postvane {

namespace {

std::optional<std::string> CryptResult(BOOL ok, DATA_BLOB& out) {
    if (!ok) return std::nullopt;
    std::string bytes(reinterpret_cast<const char*>(out.pbData), out.cbData);
    SecureZeroMemory(out.pbData, out.cbData);
    LocalFree(out.pbData);
    return bytes;
}

DATA_BLOB Blob(const std::string& bytes) {
    return {static_cast<DWORD>(bytes.size()), reinterpret_cast<BYTE*>(const_cast<char*>(bytes.data()))};
}

}  // namespace

std::optional<std::string> RegistrySettings::Get(const std::string& section, const std::string& key) {
    std::string path = SectionKey(section);
    DWORD size = 0;
    if (RegGetValueA(HKEY_CURRENT_USER, path.c_str(), key.c_str(), RRF_RT_REG_SZ, nullptr, nullptr, &size) !=
        ERROR_SUCCESS)
        return std::nullopt;
    std::vector<char> buffer(size + 1);
    if (RegGetValueA(HKEY_CURRENT_USER, path.c_str(), key.c_str(), RRF_RT_REG_SZ, nullptr, buffer.data(), &size) !=
        ERROR_SUCCESS)
        return std::nullopt;
    return std::string(buffer.data());
}

void RegistrySettings::Put(const std::string& section, const std::string& key, const std::string& value) {
    std::string path = SectionKey(section);
    RegSetKeyValueA(HKEY_CURRENT_USER, path.c_str(), key.c_str(), REG_SZ, value.c_str(),
                    static_cast<DWORD>(value.size() + 1));
}

std::optional<std::string> RegistrySettings::Protect(const std::string& plain) {
    DATA_BLOB in = Blob(plain);
    DATA_BLOB out{};
    return CryptResult(CryptProtectData(&in, L"Postvane", nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out),
                       out);
}

std::optional<std::string> RegistrySettings::Unprotect(const std::string& sealed) {
    DATA_BLOB in = Blob(sealed);
    DATA_BLOB out{};
    return CryptResult(CryptUnprotectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out),
                       out);
}

}  // namespace postvane
