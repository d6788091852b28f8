#include "settings/settings_store_win32.h"

#include "base/handles_win32.h"
#include "base/system_error_win32.h"

#include <windows.h>
#include <wincrypt.h>

#include <vector>

namespace postvane {

namespace {

// `out` is a reference because the callers fill it in the same argument list; it is read here only
// after the API call has returned. On failure it is not touched, so there is nothing to free.
std::optional<std::string> CryptResult(BOOL ok, DATA_BLOB& out) {
    if (!ok) return std::nullopt;
    std::string bytes(reinterpret_cast<const char*>(out.pbData), out.cbData);
    // The buffer may hold an opened secret, so it is wiped before it goes back to the heap. The
    // API allocated it, which is why LocalFree releases it.
    SecureZeroMemory(out.pbData, out.cbData);
    LocalFree(out.pbData);
    return bytes;
}

// The blob only borrows the string's bytes, so the string must outlive it. The const_cast is there
// because DATA_BLOB has no const form; the API calls only read their input.
DATA_BLOB Blob(const std::string& bytes) {
    return {static_cast<DWORD>(bytes.size()), reinterpret_cast<BYTE*>(const_cast<char*>(bytes.data()))};
}

// The data-protection calls live in crypt32, which is loaded (from the system folder, and kept)
// the first time a secret is sealed or opened, not before the program's window at every start.
struct DataProtection {
    decltype(&CryptProtectData) protect = nullptr;
    decltype(&CryptUnprotectData) unprotect = nullptr;
};

template <class Function>
Function Entry(HMODULE library, const char* name) {
    // Through the one function type that converts to every other without a warning.
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(library, name)));
}

const DataProtection& Crypt32() {
    static const DataProtection functions = [] {
        DataProtection found;
        char folder[MAX_PATH];
        UINT n = GetSystemDirectoryA(folder, MAX_PATH);
        HMODULE library = n && n < MAX_PATH ? LoadLibraryA((std::string(folder, n) + "\\crypt32.dll").c_str()) : nullptr;
        if (library) {
            found.protect = Entry<decltype(&CryptProtectData)>(library, "CryptProtectData");
            found.unprotect = Entry<decltype(&CryptUnprotectData)>(library, "CryptUnprotectData");
        }
        return found;
    }();
    return functions;
}

}  // namespace

std::optional<std::string> RegistrySettings::Get(const std::string& section, const std::string& key) {
    std::string path = SectionKey(section);
    // The first call passes no buffer and only asks for the size in bytes. An absent value and one
    // of a type other than REG_SZ both end here as nullopt.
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
    win::RegistryKey sectionKey;
    LSTATUS result = RegCreateKeyExA(HKEY_CURRENT_USER, SectionKey(section).c_str(), 0, nullptr, 0, KEY_SET_VALUE,
                                     nullptr, sectionKey.Out(), nullptr);
    // The size counts the terminating null, so "abc" is written as 4 bytes and an empty value as
    // 1. That keeps an empty value distinct from an absent one.
    if (result == ERROR_SUCCESS)
        result = RegSetValueExA(sectionKey.get(), key.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                                static_cast<DWORD>(value.size() + 1));
    if (result != ERROR_SUCCESS) throw SystemError(static_cast<unsigned long>(result));
}

void RegistrySettings::Remove(const std::string& section, const std::string& key) {
    win::RegistryKey sectionKey;
    LSTATUS result = RegOpenKeyExA(HKEY_CURRENT_USER, SectionKey(section).c_str(), 0, KEY_SET_VALUE, sectionKey.Out());
    // ERROR_FILE_NOT_FOUND can come from the open, when the section is missing, or from the
    // delete, when only the value is.
    if (result == ERROR_SUCCESS) result = RegDeleteValueA(sectionKey.get(), key.c_str());
    // A key that is not there reads as never written already.
    if (result != ERROR_SUCCESS && result != ERROR_FILE_NOT_FOUND) throw SystemError(static_cast<unsigned long>(result));
}

std::optional<std::string> RegistrySettings::Protect(const std::string& plain) {
    auto protect = Crypt32().protect;
    if (!protect) return std::nullopt;
    DATA_BLOB in = Blob(plain);
    DATA_BLOB out{};
    return CryptResult(protect(&in, L"Postvane", nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out), out);
}

std::optional<std::string> RegistrySettings::Unprotect(const std::string& sealed) {
    auto unprotect = Crypt32().unprotect;
    if (!unprotect) return std::nullopt;
    DATA_BLOB in = Blob(sealed);
    DATA_BLOB out{};
    return CryptResult(unprotect(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out), out);
}

}  // namespace postvane
