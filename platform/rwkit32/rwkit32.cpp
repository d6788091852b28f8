// RWKIT32.DLL: the installation log (layout in README.md), shell folders and links,
// self-registration, a waiting shell, platform tests, long names, free space and a memory copy.
// Texts are 8-bit and NUL-terminated.
#include <windows.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Results of the logging routines other than 0 (done).
constexpr int32_t kActionAlreadyOpen = 1;
constexpr int32_t kNoActionOpen = 2;
constexpr int32_t kCannotWriteLog = 3;
constexpr int32_t kNoLogFile = 4;

// The log of this process: where it goes, the file held open for appending while logging is
// enabled, and the action that is open in it.
struct LogState {
    bool enabled = false;
    std::string path;
    HANDLE file = INVALID_HANDLE_VALUE;
    bool inAction = false;
    std::string key;
    std::string data;
};
LogState g_log;

std::string Text(const char* text) { return text ? text : ""; }

// One field: bytes below 32 and "%" become %XX, so that a record stays on one line.
std::string Field(const std::string& text) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out = "\t";
    for (unsigned char ch : text) {
        if (ch < 0x20 || ch == '%') {
            out += '%';
            out += hex[ch >> 4];
            out += hex[ch & 15];
        } else {
            out += static_cast<char>(ch);
        }
    }
    return out;
}

// RWKIT32_STOP_AT=<n> or <n>:<text>: the process ends at once, with exit code 99 and without
// any clean-up, instead of writing its nth record (of those that hold the text), as a kill
// would end it there. A test's way to stop a run right after any change it makes.
void StopIfAsked(const std::string& record) {
    static const std::string wanted = [] {
        char value[1024] = {};
        DWORD length = GetEnvironmentVariableA("RWKIT32_STOP_AT", value, sizeof value);
        return length < sizeof value ? std::string(value, length) : std::string();
    }();
    static long seen = 0;
    if (wanted.empty()) return;
    size_t colon = wanted.find(':');
    std::string text = colon == std::string::npos ? "" : wanted.substr(colon + 1);
    if (record.find(text) == std::string::npos) return;
    if (++seen == std::atol(wanted.substr(0, colon).c_str())) TerminateProcess(GetCurrentProcess(), 99);
}

// Opens the log for appending; others may read, write and delete it meanwhile.
HANDLE OpenLog(const std::string& path) {
    return CreateFileA(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                       OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Appends one record. Nothing is held back in the process: once the call returns the record
// is the system's to keep, so a run killed at any point leaves every record written so far.
// (Reaching the disk itself is the system's cache's business, as for any file.)
int32_t Append(HANDLE file, const std::string& record) {
    StopIfAsked(record);
    std::string line = record + "\r\n";
    DWORD written = 0;
    BOOL ok = WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    return ok && written == line.size() ? 0 : kCannotWriteLog;
}

int32_t Record(const std::string& record) { return g_log.enabled ? Append(g_log.file, record) : 0; }

void CloseLog() {
    if (g_log.file != INVALID_HANDLE_VALUE) CloseHandle(g_log.file);
    g_log = LogState{};
}

std::string CurrentAction() { return Field(g_log.key) + Field(g_log.data); }

int32_t ErrorOrWarning(const char* tag, const char* heading, const char* during, const char* message) {
    std::string record = tag + Field(Text(heading)) + Field(Text(message));
    if (g_log.inAction) record += Field(Text(during)) + CurrentAction();
    return Record(record);
}

// The user's Start-menu programs folder.
std::string ProgramsFolder() {
    char path[MAX_PATH] = {};
    if (FAILED(SHGetFolderPathA(nullptr, CSIDL_PROGRAMS, nullptr, SHGFP_TYPE_CURRENT, path))) return "";
    return path;
}

// A folder or caption as one entry of the programs folder: each character that a file name
// cannot hold becomes "_" and trailing dots and blanks go, as the file system would drop them;
// a name of dots and blanks alone (".", "..") becomes one "_" a character. So no name reaches
// outside its place or names the folder itself.
std::string SafeName(const std::string& name) {
    std::string safe = name;
    for (char& ch : safe)
        if (static_cast<unsigned char>(ch) < 32 || std::strchr("<>:\"/\\|?*", ch)) ch = '_';
    size_t end = safe.find_last_not_of(". ");
    return end == std::string::npos ? std::string(safe.size(), '_') : safe.substr(0, end + 1);
}

bool IsDirectory(const std::string& path) {
    DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::wstring Wide(const std::string& text) {
    int n = MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, nullptr, 0);
    std::wstring out(static_cast<size_t>(n > 0 ? n : 1), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, out.data(), n);
    out.resize(out.size() - 1);
    return out;
}

bool SaveLink(const std::string& file, const std::string& target, const std::string& arguments) {
    IShellLinkA* link = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                reinterpret_cast<void**>(&link))))
        return false;
    link->SetPath(target.c_str());
    link->SetArguments(arguments.c_str());
    size_t slash = target.find_last_of('\\');
    if (slash != std::string::npos) link->SetWorkingDirectory(target.substr(0, slash).c_str());
    IPersistFile* persist = nullptr;
    bool saved = false;
    if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&persist)))) {
        saved = SUCCEEDED(persist->Save(Wide(file).c_str(), TRUE));
        persist->Release();
    }
    link->Release();
    return saved;
}

OSVERSIONINFOA Version() {
    OSVERSIONINFOA version{};
    version.dwOSVersionInfoSize = sizeof version;
    GetVersionExA(&version);
    // RWKIT32_PLATFORM=WIN95 reports Windows 95, =NT3 Windows NT without the new shell.
    char wanted[16] = {};
    GetEnvironmentVariableA("RWKIT32_PLATFORM", wanted, sizeof wanted);
    if (lstrcmpiA(wanted, "WIN95") == 0) {
        version.dwPlatformId = VER_PLATFORM_WIN32_WINDOWS;
        version.dwMajorVersion = 4;
        version.dwMinorVersion = 0;
    } else if (lstrcmpiA(wanted, "NT3") == 0) {
        version.dwPlatformId = VER_PLATFORM_WIN32_NT;
        version.dwMajorVersion = 3;
        version.dwMinorVersion = 51;
    }
    return version;
}

}  // namespace

extern "C" {

// The log file stays open until logging is disabled or enabled on another file.
int32_t WINAPI EnableLogging(const char* logFile) {
    std::string path = Text(logFile);
    if (path.empty()) return kNoLogFile;
    HANDLE file = OpenLog(path);
    if (file == INVALID_HANDLE_VALUE) return kCannotWriteLog;
    if (int32_t result = Append(file, "BEGIN" + Field(path))) {
        CloseHandle(file);
        return result;
    }
    // An open action stays open on the new file.
    if (g_log.file != INVALID_HANDLE_VALUE) CloseHandle(g_log.file);
    g_log.enabled = true;
    g_log.path = path;
    g_log.file = file;
    return 0;
}

int32_t WINAPI DisableLogging() {
    if (!g_log.enabled) return 0;
    int32_t result = Record("END");
    CloseLog();
    return result;
}

int32_t WINAPI NewAction(const char* key, const char* data) {
    if (!g_log.enabled) return 0;
    if (g_log.inAction) return kActionAlreadyOpen;
    g_log.inAction = true;
    g_log.key = Text(key);
    g_log.data = Text(data);
    int32_t result = Record("ACTION" + CurrentAction());
    // RWKIT32_SLOW_ACTION=<text>: an action whose data holds the text takes 3 s once logged.
    char slow[MAX_PATH] = {};
    if (GetEnvironmentVariableA("RWKIT32_SLOW_ACTION", slow, sizeof slow) && *slow &&
        g_log.data.find(slow) != std::string::npos)
        Sleep(3000);
    return result;
}

int32_t WINAPI CommitAction() {
    if (!g_log.enabled) return 0;
    if (!g_log.inAction) return kNoActionOpen;
    g_log.inAction = false;
    return Record("COMMIT" + CurrentAction());
}

int32_t WINAPI AbortAction() {
    if (!g_log.enabled) return 0;
    if (!g_log.inAction) return kNoActionOpen;
    g_log.inAction = false;
    return Record("ABORT" + CurrentAction());
}

int32_t WINAPI fWithinAction() { return g_log.enabled && g_log.inAction ? 1 : 0; }

int32_t WINAPI LogError(const char* heading, const char* during, const char* message) {
    return ErrorOrWarning("ERROR", heading, during, message);
}

int32_t WINAPI LogWarning(const char* heading, const char* during, const char* message) {
    return ErrorOrWarning("WARNING", heading, during, message);
}

int32_t WINAPI LogNote(const char* message) { return Record("NOTE" + Field(Text(message))); }

int32_t WINAPI AddActionNote(const char* note) {
    if (!g_log.enabled) return 0;
    if (!g_log.inAction) return kNoActionOpen;
    return Record("ACTIONNOTE" + Field(Text(note)) + CurrentAction());
}

int16_t WINAPI DLLSelfRegister(const char* dllPath) {
    if (FAILED(OleInitialize(nullptr))) return 2;
    int16_t result = 0;
    HMODULE module = LoadLibraryExA(Text(dllPath).c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (!module) {
        result = 3;
    } else {
        using Register = HRESULT WINAPI();
        FARPROC entry = GetProcAddress(module, "DllRegisterServer");
        if (!entry)
            result = 4;
        else if (FAILED(reinterpret_cast<Register*>(reinterpret_cast<void (*)()>(entry))()))
            result = 5;
        FreeLibrary(module);
    }
    OleUninitialize();
    return result;
}

int32_t WINAPI SyncShell(const char* commandLine, int32_t showMode) {
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = static_cast<WORD>(showMode);
    PROCESS_INFORMATION started{};
    std::string line = Text(commandLine);
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &started))
        return 0;
    WaitForSingleObject(started.hProcess, INFINITE);
    CloseHandle(started.hThread);
    CloseHandle(started.hProcess);
    return -1;
}

int32_t WINAPI fCreateShellFolder(const char* folder) {
    std::string name = Text(folder);
    std::string programs = ProgramsFolder();
    if (name.empty() || programs.empty()) return 0;
    // A folder that is there already is what was asked for.
    std::string path = programs + "\\" + SafeName(name);
    CreateDirectoryA(path.c_str(), nullptr);
    return IsDirectory(path) ? 1 : 0;
}

int32_t WINAPI fCreateShellLink(const char* folder, const char* caption, const char* target, const char* arguments) {
    std::string group = Text(folder);
    std::string name = Text(caption);
    std::string programs = ProgramsFolder();
    if (programs.empty() || name.empty()) return 0;
    std::string file = programs + "\\" + (group.empty() ? "" : SafeName(group) + "\\") + SafeName(name) + ".lnk";
    HRESULT init = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    bool saved = SaveLink(file, Text(target), Text(arguments));
    if (SUCCEEDED(init)) CoUninitialize();
    return saved ? 1 : 0;
}

int32_t WINAPI GetWinPlatform() {
    OSVERSIONINFOA version = Version();
    if (version.dwPlatformId == VER_PLATFORM_WIN32_NT) return 1;
    if (version.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS) return 2;
    return 0;
}

int16_t WINAPI fNTWithShell() {
    OSVERSIONINFOA version = Version();
    return version.dwPlatformId == VER_PLATFORM_WIN32_NT && version.dwMajorVersion >= 4 ? 1 : 0;
}

// Exported as GetLongPathName; 0 unless the whole long path is in the buffer.
int32_t WINAPI LongPathOfFile(const char* path, char* buffer, int32_t size) {
    if (!buffer || size <= 0) return 0;
    DWORD length = GetLongPathNameA(Text(path).c_str(), buffer, static_cast<DWORD>(size));
    if (length == 0 || length >= static_cast<DWORD>(size)) {
        buffer[0] = '\0';
        return 0;
    }
    return static_cast<int32_t>(length);
}

int32_t WINAPI DISKSPACEFREE() {
    ULARGE_INTEGER available{}, total{}, free{};
    if (!GetDiskFreeSpaceExA(nullptr, &available, &total, &free)) return -1;
    // A large disk reads as large, never as negative.
    return available.QuadPart > 2147483647ull ? 2147483647 : static_cast<int32_t>(available.QuadPart);
}

int32_t WINAPI AllocUnit() {
    DWORD sectorsPerCluster = 0, bytesPerSector = 0, freeClusters = 0, clusters = 0;
    if (!GetDiskFreeSpaceA(nullptr, &sectorsPerCluster, &bytesPerSector, &freeClusters, &clusters)) return -1;
    return static_cast<int32_t>(sectorsPerCluster * bytesPerSector);
}

int32_t WINAPI lmemcpy(void* destination, const void* source, int32_t count) {
    if (!destination || !source || count <= 0) return 0;
    std::memmove(destination, source, static_cast<size_t>(count));
    return count;
}

}  // extern "C"
