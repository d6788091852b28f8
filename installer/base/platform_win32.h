// The Win32 side of the installer's message boxes, files, processes and system directories.
#pragma once

#include "base/dialogue.h"
#include "base/files.h"
#include "base/processes.h"
#include "base/run_error.h"
#include "base/system_info.h"

#include "base/handles_win32.h"
#include "base/win32.h"

#include <map>

namespace rigwell {

// The system's error as a run-time error: its number and its own text.
RunError SystemError(DWORD code);

// A routine of a library of the system folder, the library loaded when first asked for;
// nullptr when either cannot be found. Linked, a library is loaded at every start of a program,
// and most starts call none of these (under Wine each library costs milliseconds of the start).
void* SystemRoutineAddress(const char* library, const char* name);
template <class Function>
Function SystemRoutine(const char* library, const char* name) {
    // Through the one function type that converts to every other without a warning.
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(SystemRoutineAddress(library, name)));
}

class Win32Dialogue : public Dialogue {
public:
    // Modal to the installer's active window, as every box of the run is.
    int16_t Message(const std::string& text, int16_t style, const std::string& title) override;
    void Beep() override;
};

class Win32Files : public FileSystem {
public:
    Win32Files() = default;
    Win32Files(const Win32Files&) = delete;
    Win32Files& operator=(const Win32Files&) = delete;
    ~Win32Files() override;

    bool CanOpenForReading(const std::string& path) override;
    bool HasFileEntry(const std::string& path) override;
    bool ListsAnyName(const std::string& pattern) override;
    bool OpensAsDirectory(const std::string& path) override;
    void List(const std::string& pattern) override;
    int16_t OpenForOutput(const std::string& path) override;
    void CreateNew(const std::string& path) override;
    int16_t OpenForInput(const std::string& path) override;
    bool ReadLine(int16_t fileNumber, std::string& line) override;
    void Read(int16_t fileNumber, std::string& block) override;
    void Write(int16_t fileNumber, const std::string& block) override;
    void Close(int16_t fileNumber) override;
    void CloseAll() override;
    void Rename(const std::string& from, const std::string& to) override;
    std::optional<LocalTime> ModifiedTime(const std::string& path) override;
    void Delete(const std::string& path) override;
    void Copy(const std::string& source, const std::string& destination) override;
    std::vector<std::string> ReadLines(const std::string& path) override;
    int64_t FileLength(const std::string& path) override;
    void MakeDirectory(const std::string& path) override;
    void RemoveEmptyDir(const std::string& path) override;
    void ClearReadOnly(const std::string& path) override;
    std::vector<std::string> FilesMatching(const std::string& pattern) override;
    void FlushToDisk(const std::string& path) override;
    std::string CurrentDirectory() override;
    void ChangeDirectory(const std::string& path) override;
    bool ParsePath(const std::string& path, std::string& fullPath) override;

private:
    int16_t Opened(FileHandle file);
    HANDLE HandleOf(int16_t fileNumber) const;

    std::map<int16_t, FileHandle> open_;
    // What line reads have taken from a file beyond the lines returned.
    struct LineReader {
        std::string pending;
        bool ended = false;
    };
    std::map<int16_t, LineReader> lines_;
    std::map<std::string, std::string> parsed_;
};

class Win32Processes : public Processes {
public:
    std::string CommandLine() override;
    uint32_t CurrentProcessId() override;
    void Start(const std::string& commandLine) override;
    uint32_t StartAndWait(const std::string& commandLine) override;
    [[noreturn]] void Exit(int16_t code) override;
};

class Win32System : public SystemInfo {
public:
    long WindowsDirectory(std::string& buffer) override;
    long SystemDirectory(std::string& buffer) override;
    long ShortPathName(const std::string& path, std::string& buffer) override;
    int16_t DriveType(const std::string& root) override;
    std::string Environment(const std::string& name) override;
    std::string ProgramsFolder() override;
    int64_t FreeBytes(const std::string& root) override;
};

// The arguments of a whole command line: what follows the program's own name.
std::string ArgumentsOf(const std::string& commandLine);

// A whole file, read beside other processes that may write or delete it; "" when it cannot be
// opened.
std::string FileContents(const std::string& path);

}  // namespace rigwell
