#include "base/platform_win32.h"

#include "base/handles_win32.h"
#include "common/system_text_win32.h"
#include "base/kept_failure_win32.h"
#include "base/text.h"

#include <shlobj.h>

#include <cstring>
#include <utility>

namespace rigwell {

namespace {

// One thread runs every window of the installer; a kept failure belongs to its stack.
thread_local std::exception_ptr keptFailure;

}  // namespace

void KeepWindowFailure(std::exception_ptr failure) {
    if (!keptFailure) keptFailure = std::move(failure);
}

void RaiseWindowFailure() {
    if (keptFailure) std::rethrow_exception(std::exchange(keptFailure, nullptr));
}

RunError SystemError(DWORD code) { return RunError(static_cast<int>(code), common::SystemText(code)); }

int16_t Win32Dialogue::Message(const std::string& text, int16_t style, const std::string& title) {
    UINT flags = static_cast<uint16_t>(style);
    int answer = MessageBoxA(GetActiveWindow(), text.c_str(), title.c_str(), flags);
    // The box's own loop ran the installer's windows meanwhile; a failure of theirs comes first.
    RaiseWindowFailure();
    return static_cast<int16_t>(answer);
}

void Win32Dialogue::Beep() { MessageBeep(0); }

Win32Files::~Win32Files() { CloseAll(); }

bool Win32Files::CanOpenForReading(const std::string& path) {
    if (path.empty()) return false;
    FileHandle file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    return bool(file);
}

bool Win32Files::HasFileEntry(const std::string& path) {
    if (path.empty()) return false;
    // The attributes come from the directory entry: the file itself is not opened.
    DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool Win32Files::ListsAnyName(const std::string& pattern) {
    WIN32_FIND_DATAA found;
    return bool(FileSearch(FindFirstFileA(pattern.c_str(), &found)));
}

bool Win32Files::OpensAsDirectory(const std::string& path) {
    if (path.empty()) return false;
    // Ending in "\" the path opens as a directory only: for a file it is an invalid name.
    const std::string dir = path.back() == '\\' ? path : path + "\\";
    FileHandle opened(CreateFileA(dir.c_str(), FILE_LIST_DIRECTORY, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    return bool(opened);
}

void Win32Files::List(const std::string& pattern) {
    // A drive without a disk must fail here, not ask the user to insert one.
    ThreadErrorMode quiet(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    DWORD error = ERROR_SUCCESS;
    if (!pattern.empty() && (pattern.back() == ':' || pattern.back() == '\\')) {
        // A drive or a directory alone can be listed when it opens for listing; its names need
        // not be read, which here costs as much as the directory is large.
        FileHandle dir(CreateFileA(pattern.c_str(), FILE_LIST_DIRECTORY,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                   FILE_FLAG_BACKUP_SEMANTICS, nullptr));
        if (!dir) error = GetLastError();
    } else {
        WIN32_FIND_DATAA found;
        FileSearch search(FindFirstFileA(pattern.c_str(), &found));
        if (DWORD failed = GetLastError(); !search && failed != ERROR_FILE_NOT_FOUND && failed != ERROR_NO_MORE_FILES)
            error = failed;
    }
    if (error != ERROR_SUCCESS) throw SystemError(error);
}

namespace {

RunError FileError(DWORD error) {
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return RunError(kErrFileNotFound);
    return SystemError(error);
}

LARGE_INTEGER PlaceOf(HANDLE file) {
    LARGE_INTEGER zero{}, place{};
    SetFilePointerEx(file, zero, &place, FILE_CURRENT);
    return place;
}

}  // namespace

int16_t Win32Files::Opened(FileHandle file) {
    int16_t number = 1;
    while (open_.count(number)) ++number;
    open_[number] = std::move(file);
    return number;
}

HANDLE Win32Files::HandleOf(int16_t fileNumber) const {
    auto it = open_.find(fileNumber);
    if (it == open_.end()) throw RunError(52, "Bad file name or number");
    return it->second.get();
}

int16_t Win32Files::OpenForOutput(const std::string& path) {
    FileHandle file(
        CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) throw SystemError(GetLastError());
    return Opened(std::move(file));
}

void Win32Files::CreateNew(const std::string& path) {
    FileHandle file(CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) throw SystemError(GetLastError());
}

int16_t Win32Files::OpenForInput(const std::string& path) {
    FileHandle file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) throw FileError(GetLastError());
    return Opened(std::move(file));
}

bool Win32Files::ReadLine(int16_t fileNumber, std::string& line) {
    HANDLE file = HandleOf(fileNumber);
    LineReader& reader = lines_[fileNumber];
    for (;;) {
        size_t end = reader.pending.find_first_of("\r\n");
        // A CR at the end of what was read may be the first half of a CR LF.
        if (end != std::string::npos && (end + 1 < reader.pending.size() || reader.ended || reader.pending[end] == '\n')) {
            line = reader.pending.substr(0, end);
            size_t next = end + 1;
            if (reader.pending[end] == '\r' && next < reader.pending.size() && reader.pending[next] == '\n') ++next;
            reader.pending.erase(0, next);
            return true;
        }
        if (reader.ended) {
            if (reader.pending.empty()) return false;
            line = std::move(reader.pending);
            reader.pending.clear();
            return true;
        }
        char buffer[4096];
        DWORD got = 0;
        if (!ReadFile(file, buffer, sizeof buffer, &got, nullptr)) throw SystemError(GetLastError());
        if (got == 0) reader.ended = true;
        reader.pending.append(buffer, got);
    }
}

void Win32Files::Read(int16_t fileNumber, std::string& block) {
    HANDLE file = HandleOf(fileNumber);
    LARGE_INTEGER place = PlaceOf(file);
    DWORD got = 0;
    BOOL read = ReadFile(file, block.data(), static_cast<DWORD>(block.size()), &got, nullptr);
    DWORD error = GetLastError();
    if (read && got == block.size()) return;
    SetFilePointerEx(file, place, nullptr, FILE_BEGIN);
    if (!read) throw SystemError(error);
    throw RunError(62, "Input past end of file");
}

void Win32Files::Write(int16_t fileNumber, const std::string& block) {
    HANDLE file = HandleOf(fileNumber);
    LARGE_INTEGER place = PlaceOf(file);
    DWORD written = 0;
    BOOL wrote = WriteFile(file, block.data(), static_cast<DWORD>(block.size()), &written, nullptr);
    DWORD error = wrote ? ERROR_DISK_FULL : GetLastError();
    if (wrote && written == block.size()) return;
    // What part of the block went in is taken out again.
    SetFilePointerEx(file, place, nullptr, FILE_BEGIN);
    SetEndOfFile(file);
    throw SystemError(error);
}

void Win32Files::Close(int16_t fileNumber) {
    HandleOf(fileNumber);
    open_.erase(fileNumber);
    lines_.erase(fileNumber);
}

void Win32Files::CloseAll() {
    open_.clear();
    lines_.clear();
}

void Win32Files::Rename(const std::string& from, const std::string& to) {
    if (!MoveFileA(from.c_str(), to.c_str())) throw FileError(GetLastError());
}

std::optional<LocalTime> Win32Files::ModifiedTime(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) {
        DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return std::nullopt;
        throw SystemError(error);
    }
    FILETIME local{};
    SYSTEMTIME time{};
    if (!FileTimeToLocalFileTime(&data.ftLastWriteTime, &local) || !FileTimeToSystemTime(&local, &time))
        throw SystemError(GetLastError());
    auto part = [](WORD value) { return static_cast<int16_t>(value); };
    return LocalTime{part(time.wYear), part(time.wMonth), part(time.wDay), part(time.wHour), part(time.wMinute),
                     part(time.wSecond)};
}

void Win32Files::Delete(const std::string& path) {
    if (DeleteFileA(path.c_str())) return;
    DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) throw RunError(kErrFileNotFound);
    throw SystemError(error);
}

void Win32Files::Copy(const std::string& source, const std::string& destination) {
    // The source may be open for writing elsewhere, as the installation log is in its library
    // for the whole run; the system's own copy does not share with a writer, so it is read here.
    FileHandle in(CreateFileA(source.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!in) throw SystemError(GetLastError());
    FileHandle out(CreateFileA(destination.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                               nullptr));
    if (!out) throw SystemError(GetLastError());
    DWORD error = ERROR_SUCCESS;
    char block[65536];
    DWORD got = 0, put = 0;
    while (error == ERROR_SUCCESS) {
        if (!ReadFile(in.get(), block, sizeof block, &got, nullptr))
            error = GetLastError();
        else if (got == 0)
            break;
        else if (!WriteFile(out.get(), block, got, &put, nullptr))
            error = GetLastError();
        else if (put != got)
            error = ERROR_DISK_FULL;
    }
    // As the system's copy does, the copy keeps the source's date and attributes: a backup of a
    // file the run replaces must give both back.
    FILETIME written{};
    if (error == ERROR_SUCCESS &&
        (!GetFileTime(in.get(), nullptr, nullptr, &written) || !SetFileTime(out.get(), nullptr, nullptr, &written)))
        error = GetLastError();
    out.Reset();
    const DWORD attributes = GetFileAttributesA(source.c_str());
    if (error == ERROR_SUCCESS && (attributes == INVALID_FILE_ATTRIBUTES ||
                                   !SetFileAttributesA(destination.c_str(), attributes)))
        error = GetLastError();
    if (error == ERROR_SUCCESS) return;
    // No part of a copy is left.
    SetFileAttributesA(destination.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileA(destination.c_str());
    throw SystemError(error);
}

std::vector<std::string> Win32Files::ReadLines(const std::string& path) {
    FileHandle file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) throw RunError(kErrFileNotFound);
        throw SystemError(error);
    }
    std::string text;
    char block[65536];
    DWORD got = 0;
    BOOL read = TRUE;
    while ((read = ReadFile(file.get(), block, sizeof block, &got, nullptr)) && got > 0) text.append(block, got);
    if (!read) throw SystemError(GetLastError());
    return SplitLines(text);
}

int64_t Win32Files::FileLength(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) {
        DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) throw RunError(kErrFileNotFound);
        throw SystemError(error);
    }
    return static_cast<int64_t>(static_cast<uint64_t>(data.nFileSizeHigh) << 32 | data.nFileSizeLow);
}

void Win32Files::MakeDirectory(const std::string& path) {
    if (!CreateDirectoryA(path.c_str(), nullptr)) throw SystemError(GetLastError());
}

void Win32Files::RemoveEmptyDir(const std::string& path) {
    if (!RemoveDirectoryA(path.c_str())) throw FileError(GetLastError());
}

std::vector<std::string> Win32Files::FilesMatching(const std::string& pattern) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(pattern.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(found.cFileName);
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return names;
}

void Win32Files::FlushToDisk(const std::string& path) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) throw FileError(GetLastError());
    BOOL flushed = FlushFileBuffers(file);
    DWORD error = GetLastError();
    CloseHandle(file);
    if (!flushed) throw SystemError(error);
}

void Win32Files::ClearReadOnly(const std::string& path) {
    DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) throw FileError(GetLastError());
    if ((attributes & FILE_ATTRIBUTE_READONLY) &&
        !SetFileAttributesA(path.c_str(), attributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY)))
        throw SystemError(GetLastError());
}

std::string Win32Files::CurrentDirectory() {
    char buffer[MAX_PATH + 1] = {};
    DWORD length = GetCurrentDirectoryA(sizeof buffer, buffer);
    if (length == 0 || length > MAX_PATH) throw SystemError(GetLastError());
    return std::string(buffer, length);
}

namespace {

// Records the directory as its drive's own current directory, as the run-time library does,
// so that changing to the drive alone later comes back to it.
void RememberForItsDrive(const std::string& directory) {
    if (directory.size() < 2 || directory[1] != ':') return;
    char variable[] = {'=', directory[0], ':', '\0'};
    SetEnvironmentVariableA(variable, directory.c_str());
}

}  // namespace

void Win32Files::ChangeDirectory(const std::string& path) {
    std::string before;
    IgnoreErrors([&] { before = CurrentDirectory(); });
    {
        ThreadErrorMode quiet(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
        if (!SetCurrentDirectoryA(path.c_str())) throw SystemError(GetLastError());
    }
    // A drive's directory is recorded as the process leaves the drive, and the new drive's as
    // it comes: a change within one drive, as each level of a directory tree is tried, leaves
    // nothing to record.
    std::string after = CurrentDirectory();
    if (after.size() >= 2 && after[1] == ':' && EqualNoCase(before.substr(0, 2), after.substr(0, 2))) return;
    RememberForItsDrive(before);
    RememberForItsDrive(after);
}

bool Win32Files::ParsePath(const std::string& path, std::string& fullPath) {
    // The parse of a full path depends on nothing but its text, and the system asks for the
    // drive's type each time, so each is parsed once.
    bool full = (path.size() >= 3 && path[1] == ':' && path[2] == '\\') || path.rfind("\\\\", 0) == 0;
    if (auto it = parsed_.find(path); full && it != parsed_.end()) {
        fullPath = it->second;
        return true;
    }
    OFSTRUCT parsed{};
    parsed.cBytes = sizeof parsed;
    if (OpenFile(path.c_str(), &parsed, OF_PARSE) == HFILE_ERROR) return false;
    fullPath.assign(parsed.szPathName, strnlen(parsed.szPathName, sizeof parsed.szPathName));
    if (full) parsed_[path] = fullPath;
    return true;
}

std::string ArgumentsOf(const std::string& commandLine) {
    size_t i = 0;
    if (!commandLine.empty() && commandLine[0] == '"') {
        size_t close = commandLine.find('"', 1);
        i = close == std::string::npos ? commandLine.size() : close + 1;
    } else {
        i = commandLine.find_first_of(" \t");
        if (i == std::string::npos) i = commandLine.size();
    }
    size_t start = commandLine.find_first_not_of(" \t", i);
    return start == std::string::npos ? std::string() : commandLine.substr(start);
}

std::string Win32Processes::CommandLine() { return ArgumentsOf(GetCommandLineA()); }

uint32_t Win32Processes::CurrentProcessId() { return GetCurrentProcessId(); }

namespace {

// Starts the command line in the given show mode. The removal utility a run starts holds the
// run's claim on the machine (installation_win32.h) with it, until it has undone the run: the
// handles are inherited.
PROCESS_INFORMATION StartShown(const std::string& commandLine, WORD show) {
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = show;
    PROCESS_INFORMATION started{};
    std::string line = commandLine;
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &started))
        throw SystemError(GetLastError());
    return started;
}

}  // namespace

void Win32Processes::Start(const std::string& commandLine) {
    PROCESS_INFORMATION started = StartShown(commandLine, SW_SHOWNORMAL);
    // Not waited for: its handles go at once.
    KernelHandle thread(started.hThread), process(started.hProcess);
}

uint32_t Win32Processes::StartAndWait(const std::string& commandLine) {
    // Started by an unattended run, for which nothing is shown.
    PROCESS_INFORMATION started = StartShown(commandLine, SW_HIDE);
    KernelHandle thread(started.hThread), process(started.hProcess);
    WaitForSingleObject(process.get(), INFINITE);
    DWORD code = 0;
    if (!GetExitCodeProcess(process.get(), &code)) throw SystemError(GetLastError());
    return code;
}

void Win32Processes::Exit(int16_t code) { ExitProcess(static_cast<UINT>(code)); }

long Win32System::WindowsDirectory(std::string& buffer) {
    return static_cast<long>(GetWindowsDirectoryA(buffer.data(), static_cast<UINT>(buffer.size())));
}

long Win32System::SystemDirectory(std::string& buffer) {
    return static_cast<long>(GetSystemDirectoryA(buffer.data(), static_cast<UINT>(buffer.size())));
}

long Win32System::ShortPathName(const std::string& path, std::string& buffer) {
    DWORD length = GetShortPathNameA(path.c_str(), buffer.data(), static_cast<DWORD>(buffer.size()));
    // A result that did not fit left the buffer unfilled.
    return length < buffer.size() ? static_cast<long>(length) : 0;
}

int16_t Win32System::DriveType(const std::string& root) { return static_cast<int16_t>(GetDriveTypeA(root.c_str())); }

int64_t Win32System::FreeBytes(const std::string& root) {
    ULARGE_INTEGER available{}, total{}, free{};
    if (!GetDiskFreeSpaceExA(root.c_str(), &available, &total, &free)) return -1;
    return available.QuadPart > static_cast<ULONGLONG>(INT64_MAX) ? INT64_MAX : static_cast<int64_t>(available.QuadPart);
}

std::string Win32System::Environment(const std::string& name) {
    DWORD size = GetEnvironmentVariableA(name.c_str(), nullptr, 0);
    if (size == 0) return "";
    std::string value(size, '\0');
    DWORD length = GetEnvironmentVariableA(name.c_str(), value.data(), size);
    value.resize(length < size ? length : 0);
    return value;
}

std::string Win32System::ProgramsFolder() {
    static const auto folderPath = SystemRoutine<decltype(&SHGetFolderPathA)>("shell32.dll", "SHGetFolderPathA");
    char path[MAX_PATH] = {};
    if (!folderPath || FAILED(folderPath(nullptr, CSIDL_PROGRAMS, nullptr, SHGFP_TYPE_CURRENT, path))) return "";
    return path;
}

std::string FileContents(const std::string& path) {
    std::string bytes;
    FileHandle file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return bytes;
    char block[65536];
    DWORD got = 0;
    while (ReadFile(file.get(), block, sizeof block, &got, nullptr) && got > 0) bytes.append(block, got);
    return bytes;
}

void* SystemRoutineAddress(const char* library, const char* name) {
    char folder[MAX_PATH];
    UINT n = GetSystemDirectoryA(folder, MAX_PATH);
    HMODULE module = n && n < MAX_PATH ? LoadLibraryA((std::string(folder, n) + "\\" + library).c_str()) : nullptr;
    return module ? reinterpret_cast<void*>(GetProcAddress(module, name)) : nullptr;
}

}  // namespace rigwell
