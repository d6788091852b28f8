#include "prefix_snapshot.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace e2e {

namespace {

// Changes only the letters a to z, whatever the locale; other bytes stay as they are.
std::string Upper(std::string text) {
    for (char& ch : text)
        if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    return text;
}

// Compares without regard to case. An empty prefix fits every text.
bool Begins(const std::string& text, const std::string& prefix) {
    return text.size() >= prefix.size() && Upper(text.substr(0, prefix.size())) == Upper(prefix);
}

// What Wine keeps up to date by itself as programs run, which no removal can be asked to undo.
const char* const kWinePaths[] = {
    "C:\\WINDOWS\\TEMP\\",
    "C:\\USERS\\",  // narrowed below: only each user's temporary folder
};
const char* const kWineUserParts[] = {"\\TEMP\\"};
const char* const kWineKeys[] = {
    // Devices, displays, network cards and services as Wine brings them up, some of them only
    // when a program first needs them, and the count of services started.
    "HKEY_LOCAL_MACHINE\\HARDWARE\\",
    "HKEY_LOCAL_MACHINE\\SOFTWARE\\MICROSOFT\\WINDOWS NT\\CURRENTVERSION\\NETWORKCARDS\\",
    "HKEY_LOCAL_MACHINE\\SOFTWARE\\WOW6432NODE\\MICROSOFT\\WINDOWS NT\\CURRENTVERSION\\NETWORKCARDS\\",
    "HKEY_LOCAL_MACHINE\\SYSTEM\\CURRENTCONTROLSET\\CONTROL\\CLASS\\",
    "HKEY_LOCAL_MACHINE\\SYSTEM\\CURRENTCONTROLSET\\CONTROL\\DEVICECLASSES\\",
    "HKEY_LOCAL_MACHINE\\SYSTEM\\CURRENTCONTROLSET\\CONTROL\\SERVICECURRENT\\",
    "HKEY_LOCAL_MACHINE\\SYSTEM\\CURRENTCONTROLSET\\CONTROL\\VIDEO\\",
    "HKEY_LOCAL_MACHINE\\SYSTEM\\CURRENTCONTROLSET\\HARDWARE PROFILES\\",
    "HKEY_LOCAL_MACHINE\\SYSTEM\\CURRENTCONTROLSET\\SERVICES\\",
    // Wine's own settings, and what the shell's windows remember of themselves.
    "HKEY_USERS\\S-1-5-21-0-0-0-1000\\SOFTWARE\\WINE\\",
    "HKEY_USERS\\S-1-5-21-0-0-0-1000\\SOFTWARE\\MICROSOFT\\WINDOWS\\CURRENTVERSION\\EXPLORER\\",
};

bool WineOwnPath(const std::string& path) {
    if (Begins(path, kWinePaths[0])) return true;
    if (!Begins(path, kWinePaths[1])) return false;
    size_t user = path.find('\\', std::strlen(kWinePaths[1]));
    if (user == std::string::npos) return false;
    for (const char* part : kWineUserParts)
        if (Begins(path.substr(user), part)) return true;
    return false;
}

bool WineOwnKey(const std::string& key) {
    // The added backslash lets a listed key match itself as well as its subkeys, but not a
    // neighbour whose name merely starts the same.
    return std::any_of(std::begin(kWineKeys), std::end(kWineKeys), [&](const char* k) { return Begins(key + "\\", k); });
}

// A fast 64-bit hash of the content, eight bytes at a time.
class Hasher {
public:
    // The result depends on how the content is split: whole words are mixed first, then up to
    // seven left-over bytes one at a time. Pieces before the last should therefore be multiples of
    // eight long.
    void Add(const unsigned char* data, size_t size) {
        size_t i = 0;
        for (; i + 8 <= size; i += 8) {
            uint64_t word;
            std::memcpy(&word, data + i, 8);
            Mix(word);
        }
        // The extra bit keeps a left-over zero byte from being mixed in as plain zero.
        for (; i < size; ++i) Mix(data[i] | 0x100);
    }
    uint64_t Value() const { return state_; }

private:
    void Mix(uint64_t word) {
        state_ ^= word;
        state_ *= 0x100000001B3ull;
        state_ ^= state_ >> 29;
    }
    uint64_t state_ = 0xCBF29CE484222325ull;
};

PrefixSnapshot::File Read(const std::string& path, const WIN32_FIND_DATAA& found) {
    PrefixSnapshot::File file;
    file.written = static_cast<uint64_t>(found.ftLastWriteTime.dwHighDateTime) << 32 | found.ftLastWriteTime.dwLowDateTime;
    file.attributes = found.dwFileAttributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE);
    HANDLE handle = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        file.hash = GetLastError();  // unreadable: its error stands in for the content
        return file;
    }
    static std::vector<unsigned char> buffer(1 << 20);
    Hasher hasher;
    DWORD got = 0;
    while (ReadFile(handle, buffer.data(), static_cast<DWORD>(buffer.size()), &got, nullptr) && got > 0) {
        hasher.Add(buffer.data(), got);
        file.size += got;
    }
    CloseHandle(handle);
    file.hash = hasher.Value();
    return file;
}

void Walk(const std::string& dir, PrefixSnapshot& shot) {
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((dir + "*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        std::string name = found.cFileName;
        if (name == "." || name == "..") continue;
        std::string path = dir + name;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            if (WineOwnPath(path + "\\")) continue;
            shot.directories.insert(Upper(path));
            // The user's shell folders that Wine links to the host's home are not the prefix's.
            if (!(found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) Walk(path + "\\", shot);
        } else if (!WineOwnPath(path)) {
            shot.files[Upper(path)] = Read(path, found);
        }
    } while (FindNextFileA(search, &found));
    FindClose(search);
}

std::string Hex(const unsigned char* data, size_t size) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (size_t i = 0; i < size; ++i) {
        out += digits[data[i] >> 4];
        out += digits[data[i] & 15];
    }
    return out;
}

// Turns a value into the text that is both compared and printed. Strings end at their first NUL,
// and a REG_DWORD of four bytes 01 00 00 00 becomes "REG_DWORD 1". A REG_DWORD of another size,
// like every other type, is given as type number and hex bytes.
std::string Describe(DWORD type, const std::vector<unsigned char>& data, DWORD size) {
    switch (type) {
    case REG_SZ:
    case REG_EXPAND_SZ: {
        std::string text(reinterpret_cast<const char*>(data.data()), size);
        return (type == REG_SZ ? "REG_SZ \"" : "REG_EXPAND_SZ \"") + text.substr(0, text.find('\0')) + "\"";
    }
    case REG_DWORD:
        if (size == 4) {
            uint32_t n;
            std::memcpy(&n, data.data(), 4);
            return "REG_DWORD " + std::to_string(n);
        }
        break;
    }
    return "type " + std::to_string(type) + " " + Hex(data.data(), size);
}

// Records the key, then its values, then its subkeys by recursion. The caller keeps ownership of
// the handle it passes in.
void WalkKey(HKEY key, const std::string& path, PrefixSnapshot& shot) {
    if (WineOwnKey(path)) return;
    shot.keys.insert(Upper(path));
    std::vector<unsigned char> data(1 << 16);
    for (DWORD i = 0;; ++i) {
        char name[16384];
        DWORD nameSize = sizeof name, type = 0, size = static_cast<DWORD>(data.size());
        LONG r = RegEnumValueA(key, i, name, &nameSize, nullptr, &type, data.data(), &size);
        // The call has put the needed size into size, so the buffer grows and the same index is
        // read again. nameSize is set back because the call uses it for both input and output.
        if (r == ERROR_MORE_DATA) {
            data.resize(size);
            nameSize = sizeof name;
            r = RegEnumValueA(key, i, name, &nameSize, nullptr, &type, data.data(), &size);
        }
        if (r != ERROR_SUCCESS) break;
        // The brackets keep a value apart from a subkey of the same name, and an unnamed default
        // value shows as []. As the key's path comes first, prefixes meant for keys fit values
        // too.
        shot.values[Upper(path) + "\\[" + Upper(std::string(name, nameSize)) + "]"] = Describe(type, data, size);
    }
    // The names are gathered before any subkey is opened, so the enumeration is over when the
    // recursion begins.
    std::vector<std::string> subkeys;
    for (DWORD i = 0;; ++i) {
        char name[256];
        DWORD size = sizeof name;
        if (RegEnumKeyExA(key, i, name, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        subkeys.emplace_back(name, size);
    }
    for (const std::string& name : subkeys) {
        HKEY sub;
        // A subkey that cannot be opened is left out altogether, name included.
        if (RegOpenKeyExA(key, name.c_str(), 0, KEY_READ, &sub) != ERROR_SUCCESS) continue;
        WalkKey(sub, path + "\\" + name, shot);
        RegCloseKey(sub);
    }
}

// " (3 bytes, 2020-06-01 10:00:00)", and the attributes other than archive when there are any.
std::string Shown(const PrefixSnapshot::File& file) {
    FILETIME written{static_cast<DWORD>(file.written), static_cast<DWORD>(file.written >> 32)};
    SYSTEMTIME t{};
    FileTimeToSystemTime(&written, &t);
    char date[32];
    std::snprintf(date, sizeof date, "%04u-%02u-%02u %02u:%02u:%02u", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute,
                  t.wSecond);
    std::string shown = " (" + std::to_string(file.size) + " bytes, " + date;
    if (file.attributes & FILE_ATTRIBUTE_READONLY) shown += ", read-only";
    if (file.attributes & FILE_ATTRIBUTE_HIDDEN) shown += ", hidden";
    if (file.attributes & FILE_ATTRIBUTE_SYSTEM) shown += ", system";
    return shown + ")";
}

bool Ignored(const std::string& item, const std::vector<std::string>& prefixes) {
    return std::any_of(prefixes.begin(), prefixes.end(), [&](const std::string& p) { return Begins(item, p); });
}

// Merges two containers that must both be sorted by name. With A, B before and B, C after it
// reports "- A", compares B with B, and reports "+ C". The show function adds the details to each
// line.
template <class Map, class Show>
void Compare(const Map& before, const Map& after, const char* kind, const std::vector<std::string>& ignore, Show show,
             std::vector<std::string>& out) {
    auto b = before.begin(), a = after.begin();
    auto name = [](const auto& it) -> const std::string& {
        // Maps have a name in first, while sets are their own name; the choice is made at compile
        // time.
        if constexpr (requires { it->first; })
            return it->first;
        else
            return *it;
    };
    while (b != before.end() || a != after.end()) {
        if (a == after.end() || (b != before.end() && name(b) < name(a))) {
            if (!Ignored(name(b), ignore)) out.push_back(std::string("- ") + kind + " " + name(b) + show(b));
            ++b;
        } else if (b == before.end() || name(a) < name(b)) {
            if (!Ignored(name(a), ignore)) out.push_back(std::string("+ ") + kind + " " + name(a) + show(a));
            ++a;
        } else {
            // Set entries have no content, so being in both is enough. For maps a difference is
            // printed as old and new details, and for files these are sizes only, not the hash.
            if constexpr (requires { b->second; }) {
                if (!(b->second == a->second) && !Ignored(name(a), ignore))
                    out.push_back(std::string("~ ") + kind + " " + name(a) + show(b) + " ->" + show(a));
            }
            ++b, ++a;
        }
    }
}

}  // namespace

PrefixSnapshot TakeSnapshot() {
    PrefixSnapshot shot;
    Walk("C:\\", shot);
    // These two roots are enough, since the current user's and the classes' roots are views into
    // them. Both are predefined handles and need no closing.
    for (auto [root, name] : {std::pair{HKEY_LOCAL_MACHINE, "HKEY_LOCAL_MACHINE"}, std::pair{HKEY_USERS, "HKEY_USERS"}})
        WalkKey(root, name, shot);
    return shot;
}

std::vector<std::string> SnapshotDifferences(const PrefixSnapshot& before, const PrefixSnapshot& after,
                                             const SnapshotIgnore& ignore) {
    std::vector<std::string> out;
    auto none = [](const auto&) { return std::string(); };
    Compare(before.directories, after.directories, "directory", ignore.paths, none, out);
    Compare(before.files, after.files, "file", ignore.paths, [](const auto& it) { return Shown(it->second); }, out);
    Compare(before.keys, after.keys, "key", ignore.keys, none, out);
    Compare(before.values, after.values, "value", ignore.keys, [](const auto& it) { return " " + it->second; }, out);
    return out;
}

// Puts each difference on its own line; an empty list gives an empty text.
std::string Listed(const std::vector<std::string>& differences) {
    std::string text;
    for (const std::string& d : differences) text += d + "\n";
    return text;
}

}  // namespace e2e
