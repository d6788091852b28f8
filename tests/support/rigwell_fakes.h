// Fakes of the installer's platform interfaces for unit tests, and one world that holds them.
#pragma once

#include "base/run.h"
#include "base/run_error.h"
#include "base/text.h"
#include "resources/text_table.h"
#include "base/system_registry.h"
#include "base/versions.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace rigwell::testing {

// Thrown by FakeProcesses::Exit: the run has ended with this code.
struct ProcessEnded {
    int16_t code;
};

// Answers message boxes from a script (OK when it runs out) and records every box shown.
class FakeDialogue : public Dialogue {
public:
    struct Shown {
        std::string text;
        int16_t style;
        std::string title;
        bool operator==(const Shown&) const = default;
        friend std::ostream& operator<<(std::ostream& out, const Shown& s) {
            return out << "{\"" << s.text << "\", " << s.style << ", \"" << s.title << "\"}";
        }
    };
    std::vector<Shown> shown;
    std::deque<int16_t> answers;
    std::function<void(const Shown&)> onShow;
    int beeps = 0;

    void Beep() override { ++beeps; }

    int16_t Message(const std::string& text, int16_t style, const std::string& title) override {
        shown.push_back({text, style, title});
        if (onShow) onShow(shown.back());
        if (answers.empty()) return kAnswerOk;
        int16_t a = answers.front();
        answers.pop_front();
        return a;
    }
};

class FakeScreen : public Screen {
public:
    int16_t pointer = kPointerDefault;
    std::vector<int16_t> pointers;  // every pointer set, in order
    double width = 19200;           // 1280 by 1024 pixels
    double height = 15360;
    std::map<Form, FormBounds> loaded;
    std::vector<Form> unloaded;
    std::vector<std::string> backdrops;  // captions shown
    std::vector<std::string> statuses;
    // What the user does in each modal dialog; returning from onWelcome is pressing OK. The
    // other dialogs close only through their own routines (or ShowBegin returns when the
    // script has nothing more to do, as if the picture button was clicked).
    std::function<void()> onWelcome;
    std::function<void()> onBegin;
    // The dialog's fields as the user leaves them: the directory chosen, or nothing.
    std::function<void(PathChoice&)> onPath;
    std::function<void(DiskSpaceChoice&)> onDiskSpace;
    int welcomes = 0;
    int begins = 0;
    std::vector<PathChoice> paths;  // each frmPath's fields as it was shown
    int diskSpaces = 0;
    std::vector<std::vector<DiskSpaceRow>> diskSpaceRows;  // the rows of each frmDskSpace

    int16_t MousePointer() override { return pointer; }
    void SetMousePointer(int16_t p) override {
        pointer = p;
        pointers.push_back(p);
    }
    double Width() override { return width; }
    double Height() override { return height; }
    FormBounds Bounds(Form form) override { return loaded[form]; }
    void Move(Form form, double left, double top) override {
        loaded[form].left = left;
        loaded[form].top = top;
    }
    void Unload(Form form) override {
        if (loaded.erase(form)) unloaded.push_back(form);
    }
    void ShowBackdrop(const std::string& caption) override {
        loaded[Form::frmRigwell];
        backdrops.push_back(caption);
    }
    void ShowWelcome() override {
        ++welcomes;
        loaded[Form::frmWelcome];
        if (onWelcome) onWelcome();
        Unload(Form::frmWelcome);
    }
    void ShowBegin() override {
        ++begins;
        loaded[Form::frmBegin];
        if (onBegin) onBegin();
        Unload(Form::frmBegin);
    }
    void ShowPath(PathChoice& choice) override {
        paths.push_back(choice);
        loaded[Form::frmPath];
        if (onPath) onPath(choice);
        Unload(Form::frmPath);
    }
    void ShowDiskSpace(DiskSpaceChoice& choice) override {
        ++diskSpaces;
        diskSpaceRows.push_back(choice.Rows);
        loaded[Form::frmDskSpace];
        if (onDiskSpace) onDiskSpace(choice);
        Unload(Form::frmDskSpace);
    }
    void ShowStatus(const std::string& text) override {
        loaded[Form::frmMessage];
        statuses.push_back(text);
    }
    // What the user does in frmRemoteServerDetails: fills in the details; returning is Continue.
    std::function<void(RemoteServerDetails&)> onRemoteServerDetails;
    std::vector<RemoteServerDetails> remoteDetails;  // as each was shown
    std::vector<Form> repainted;
    std::set<std::string> applications;  // titles of the top-level windows there are
    std::vector<std::string> activated;
    void ShowRemoteServerDetails(RemoteServerDetails& details) override {
        remoteDetails.push_back(details);
        loaded[Form::frmRemoteServerDetails];
        if (onRemoteServerDetails) onRemoteServerDetails(details);
    }
    void Repaint(Form form) override { repainted.push_back(form); }
    void ActivateApplication(const std::string& title) override {
        if (!applications.count(title)) throw RunError(kErrInvalidArgument);
        activated.push_back(title);
    }

    // frmCopy: the files it showed and each drawing of its bar.
    std::vector<std::string> copyFiles;
    struct Bar {
        double fraction;
        std::string text;
    };
    std::vector<Bar> bars;
    int copies = 0;
    // Each pass through waiting events runs this: what the user does meanwhile.
    std::function<void()> onEvents;
    int events = 0;
    void ShowCopy() override {
        ++copies;
        loaded[Form::frmCopy];
    }
    void ShowCopyFile(const std::string& path) override {
        if (loaded.count(Form::frmCopy)) copyFiles.push_back(path);
    }
    void DrawCopyBar(double fraction, const std::string& text) override {
        if (loaded.count(Form::frmCopy)) bars.push_back({fraction, text});
    }
    void DoEvents() override {
        ++events;
        if (onEvents) onEvents();
    }
};

// Paths are compared without regard to case, as the system does.
struct NoCase {
    bool operator()(const std::string& a, const std::string& b) const {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
            return std::toupper(static_cast<unsigned char>(x)) < std::toupper(static_cast<unsigned char>(y));
        });
    }
};
using PathSet = std::set<std::string, NoCase>;
inline bool NoCaseEqual(const std::string& a, const std::string& b) { return !NoCase()(a, b) && !NoCase()(b, a); }

class FakeFiles : public FileSystem {
public:
    std::set<std::string> files;        // readable files
    std::set<std::string> directories;  // with at least one entry, each ending in "\"
    std::set<std::string> writableDirs; // ending in "\"
    std::vector<std::string> deleted;
    std::string currentDirectory = "C:\\WORK";
    int16_t nextNumber = 1;
    std::map<int16_t, std::string> open;
    std::map<std::string, int64_t> lengths;  // of files; else what they hold, 0 when nothing
    // Drives ("C:") and shares ("\\\\SERVER\\SHARE") that can be listed; each listing of one
    // of the others fails with the error set for it (error 3 when none is set).
    PathSet readyDrives = {"C:"};
    std::map<std::string, RunError, NoCase> listingErrors;
    std::vector<std::string> listed;
    // Directories that exist (ending in "\") and those that cannot be made.
    PathSet existingDirs = {"C:\\", "C:\\WORK\\"};
    PathSet unmakeable;
    std::vector<std::string> made;
    std::vector<std::string> changes;  // every directory changed to
    // What the parse-only open gives for a path; "" fails. Absent, the path itself less the
    // blanks that end it, as the system drops them ("C:\\APP\\ " gives "C:\\APP\\"), or as it
    // is when `parseKeepsEndBlanks` is set.
    std::map<std::string, std::string> parsed;
    bool parseKeepsEndBlanks = false;
    // The drive-relative current directory of each drive other than the current one.
    std::map<char, std::string> driveDirectories;

    // Files that another program holds open: they are there, yet cannot be opened for reading,
    // and opening one for output empties it (the other program shares it for writing).
    std::set<std::string> held;

    bool CanOpenForReading(const std::string& path) override { return files.count(path) > 0 && !held.count(path); }
    bool HasFileEntry(const std::string& path) override { return files.count(path) > 0; }
    bool ListsAnyName(const std::string& pattern) override {
        listedNames.push_back(pattern);
        return directories.count(pattern.substr(0, pattern.size() - 3)) > 0;  // less "*.*"
    }
    bool OpensAsDirectory(const std::string& path) override {
        opened.push_back(path);
        return directories.count(path) > 0 || existingDirs.count(path) > 0;
    }
    std::vector<std::string> listedNames, opened;  // patterns listed for names, directories opened
    void List(const std::string& pattern) override {
        listed.push_back(pattern);
        std::string where = pattern;
        if (!where.empty() && where.back() == '\\') where.pop_back();
        std::string drive = where.substr(0, 2);
        if (where.size() >= 2 && where[0] == '\\' && where[1] == '\\') {
            size_t cut = where.find('\\', where.find('\\', 2) + 1);
            drive = where.substr(0, cut);
        }
        if (!readyDrives.count(drive)) {
            auto it = listingErrors.find(drive);
            throw it == listingErrors.end() ? RunError(3, "Path not found") : it->second;
        }
        // A pattern in a directory lists it only when the directory exists.
        size_t slash = pattern.rfind('\\');
        if (slash != std::string::npos && slash > 2 && !existingDirs.count(pattern.substr(0, slash + 1)))
            throw RunError(3, "Path not found");
    }
    int64_t FileLength(const std::string& path) override {
        if (!files.count(path)) throw RunError(kErrFileNotFound);
        auto it = lengths.find(path);
        if (it != lengths.end()) return it->second;
        auto content = contents.find(path);
        return content == contents.end() ? 0 : static_cast<int64_t>(content->second.size());
    }
    void MakeDirectory(const std::string& path) override {
        std::string dir = path + "\\";
        if (unmakeable.count(dir) || !existingDirs.count(dir.substr(0, dir.rfind('\\', dir.size() - 2) + 1)))
            throw RunError(75, "Path/File access error");
        existingDirs.insert(dir);
        writableDirs.insert(dir);
        made.push_back(path);
    }
    std::vector<std::string> removedDirs;
    void RemoveEmptyDir(const std::string& path) override {
        std::string dir = path + "\\";
        for (const std::string& f : files)
            if (f.size() > dir.size() && NoCaseEqual(f.substr(0, dir.size()), dir)) throw RunError(75, "Path/File access error");
        if (!existingDirs.erase(dir)) throw RunError(76, "Path not found");
        directories.erase(dir);
        removedDirs.push_back(path);
    }
    // The files of the directory whose names the pattern's wildcard part matches ("*" in it
    // standing for any characters), as the system lists them.
    std::vector<std::string> FilesMatching(const std::string& pattern) override {
        const std::string dir = pattern.substr(0, pattern.rfind('\\') + 1), wild = pattern.substr(dir.size());
        const size_t star = wild.find('*');
        std::vector<std::string> names;
        for (const std::string& f : files) {
            if (f.size() <= dir.size() || !NoCaseEqual(f.substr(0, dir.size()), dir)) continue;
            std::string name = f.substr(dir.size());
            if (name.find('\\') != std::string::npos) continue;
            bool match = star == std::string::npos
                             ? NoCaseEqual(name, wild)
                             : name.size() >= wild.size() - 1 && NoCaseEqual(name.substr(0, star), wild.substr(0, star)) &&
                                   NoCaseEqual(name.substr(name.size() - (wild.size() - star - 1)), wild.substr(star + 1));
            if (match) names.push_back(name);
        }
        return names;
    }
    std::vector<std::string> flushed;
    void FlushToDisk(const std::string& path) override { flushed.push_back(path); }
    PathSet readOnly;  // files that cannot be deleted until cleared
    void ClearReadOnly(const std::string& path) override {
        if (!files.count(path)) throw RunError(kErrFileNotFound);
        readOnly.erase(path);
    }
    void ChangeDirectory(const std::string& path) override {
        changes.push_back(path);
        std::string dir = path;
        if (dir.size() == 2 && dir[1] == ':') {
            if (!readyDrives.count(dir)) throw RunError(3, "Path not found");
            auto it = driveDirectories.find(static_cast<char>(std::toupper(static_cast<unsigned char>(dir[0]))));
            if (NoCaseEqual(currentDirectory.substr(0, 2), dir))
                dir = currentDirectory;
            else
                dir = it == driveDirectories.end() ? dir + "\\" : it->second;
        }
        if (dir.empty() || dir.back() != '\\') dir += '\\';
        if (!existingDirs.count(dir)) throw RunError(76, "Path not found");
        currentDirectory = dir.size() == 3 ? dir : dir.substr(0, dir.size() - 1);
    }
    bool ParsePath(const std::string& path, std::string& fullPath) override {
        auto it = parsed.find(path);
        if (it != parsed.end())
            fullPath = it->second;
        else
            fullPath = parseKeepsEndBlanks ? path : path.substr(0, path.find_last_not_of(' ') + 1);
        return !fullPath.empty();
    }
    // Called with each file about to be created or emptied.
    std::function<void(const std::string&)> onCreate;
    int16_t OpenForOutput(const std::string& path) override {
        if (auto it = openErrors.find(path); it != openErrors.end()) throw it->second;
        if (!writableDirs.count(path.substr(0, path.rfind('\\') + 1))) throw RunError(75, "Path/File access error");
        if (onCreate) onCreate(path);
        files.insert(path);
        contents[path].clear();
        open[nextNumber] = path;
        return nextNumber++;
    }
    void CreateNew(const std::string& path) override {
        if (files.count(path)) throw RunError(58, "File already exists");
        Close(OpenForOutput(path));
    }
    void Close(int16_t number) override {
        if (!open.erase(number)) throw RunError(52, "Bad file name or number");
    }
    void Delete(const std::string& path) override {
        if (readOnly.count(path)) throw RunError(75, "Path/File access error");
        if (!files.erase(path)) throw RunError(kErrFileNotFound);
        contents.erase(path);
        deleted.push_back(path);
    }
    std::string CurrentDirectory() override { return currentDirectory; }
    // What files hold, where it matters (a file opened for output starts empty here), and
    // copies made.
    std::map<std::string, std::string, NoCase> contents;
    std::vector<std::pair<std::string, std::string>> copies;
    PathSet uncopyable;  // destinations
    void Copy(const std::string& source, const std::string& destination) override {
        if (!files.count(source)) throw RunError(kErrFileNotFound);
        if (uncopyable.count(destination)) throw RunError(75, "Path/File access error");
        files.insert(destination);
        if (contents.count(source)) contents[destination] = contents[source];
        if (readOnly.count(source)) readOnly.insert(destination);
        copies.emplace_back(source, destination);
    }
    std::vector<std::string> ReadLines(const std::string& path) override {
        auto it = contents.find(path);
        if (it != contents.end()) return SplitLines(it->second);
        // A file whose content does not matter to a test holds nothing.
        if (files.count(path)) return {};
        throw RunError(kErrFileNotFound);
    }

    std::map<int16_t, size_t> places;  // of files open for reading
    // Every block read, as (file, size); a block larger than `memoryFor` is error 14.
    std::vector<std::pair<std::string, size_t>> reads;
    size_t memoryFor = SIZE_MAX;
    // Files whose opening, reading or writing fails with the error set for them.
    std::map<std::string, RunError> openErrors;
    std::map<std::string, RunError> readErrors;
    std::map<std::string, RunError> writeErrors;
    std::map<std::string, LocalTime> times;  // of files; 1980-01-01 for one not given here
    std::vector<std::pair<std::string, std::string>> renamed;

    int16_t OpenForInput(const std::string& path) override {
        if (auto it = openErrors.find(path); it != openErrors.end()) throw it->second;
        if (!files.count(path)) throw RunError(kErrFileNotFound);
        if (held.count(path)) throw RunError(70, "Permission denied");
        open[nextNumber] = path;
        places[nextNumber] = 0;
        return nextNumber++;
    }
    bool ReadLine(int16_t number, std::string& line) override {
        const std::string& text = contents[OpenFile(number)];
        size_t& at = places[number];
        if (at >= text.size()) return false;
        size_t end = text.find_first_of("\r\n", at);
        if (end == std::string::npos) end = text.size();
        line = text.substr(at, end - at);
        at = end;
        if (at < text.size() && text[at] == '\r') ++at;
        if (at < text.size() && text[at] == '\n') ++at;
        return true;
    }
    void Read(int16_t number, std::string& block) override {
        const std::string& path = OpenFile(number);
        reads.push_back({path, block.size()});
        if (block.size() > memoryFor) throw RunError(kErrOutOfMemory, "Out of string space");
        if (auto it = readErrors.find(path); it != readErrors.end()) throw it->second;
        const std::string& text = contents[path];
        size_t& at = places[number];
        if (at + block.size() > text.size()) throw RunError(62, "Input past end of file");
        block = text.substr(at, block.size());
        at += block.size();
    }
    void Write(int16_t number, const std::string& block) override {
        const std::string& path = OpenFile(number);
        if (auto it = writeErrors.find(path); it != writeErrors.end()) throw it->second;
        contents[path] += block;
    }
    void CloseAll() override { open.clear(); }
    void Rename(const std::string& from, const std::string& to) override {
        if (!files.count(from)) throw RunError(kErrFileNotFound);
        files.erase(from);
        files.insert(to);
        if (contents.count(from)) {
            contents[to] = contents[from];
            contents.erase(from);
        }
        renamed.push_back({from, to});
    }
    // A file without a time of its own was last changed at the start of 1980.
    std::optional<LocalTime> ModifiedTime(const std::string& path) override {
        if (!files.count(path)) return std::nullopt;
        auto it = times.find(path);
        return it == times.end() ? LocalTime{1980, 1, 1, 0, 0, 0} : it->second;
    }

private:
    const std::string& OpenFile(int16_t number) {
        auto it = open.find(number);
        if (it == open.end()) throw RunError(52, "Bad file name or number");
        return it->second;
    }
};

class FakeProcesses : public Processes {
public:
    std::string commandLine;
    uint32_t processId = 1234;
    std::vector<std::string> started;
    bool startFails = false;

    std::string CommandLine() override { return commandLine; }
    uint32_t CurrentProcessId() override { return processId; }
    void Start(const std::string& line) override {
        if (startFails) throw RunError(2, "The system cannot find the file specified.");
        started.push_back(line);
    }
    // The exit code of each program waited for; 0 when it runs out.
    std::deque<uint32_t> exitCodes;
    std::vector<std::string> waitedFor;
    uint32_t StartAndWait(const std::string& line) override {
        if (startFails) throw RunError(2, "The system cannot find the file specified.");
        waitedFor.push_back(line);
        if (exitCodes.empty()) return 0;
        uint32_t code = exitCodes.front();
        exitCodes.pop_front();
        return code;
    }
    [[noreturn]] void Exit(int16_t code) override { throw ProcessEnded{code}; }
};

// Copies into the buffer the way the system routines do: NUL-terminated, count returned.
inline long FillBuffer(std::string& buffer, const std::string& value) {
    size_t n = std::min(value.size(), buffer.size() - 1);
    std::fill(buffer.begin(), buffer.end(), 'x');  // what a routine leaves past the NUL
    value.copy(buffer.data(), n);
    buffer[n] = '\0';
    return static_cast<long>(n);
}

class FakeSystem : public SystemInfo {
public:
    std::string windowsDir = "C:\\WINDOWS";
    std::string systemDir = "C:\\WINDOWS\\SYSTEM32";
    std::map<std::string, int16_t> driveTypes;  // by root; 1 (no such drive) when absent
    std::map<std::string, std::string> shortPaths;
    long WindowsDirectory(std::string& buffer) override {
        return windowsDir.empty() ? 0 : FillBuffer(buffer, windowsDir);
    }
    long SystemDirectory(std::string& buffer) override {
        return systemDir.empty() ? 0 : FillBuffer(buffer, systemDir);
    }
    long ShortPathName(const std::string& path, std::string& buffer) override {
        auto it = shortPaths.find(path);
        return it == shortPaths.end() ? 0 : FillBuffer(buffer, it->second);
    }
    std::string programsFolder = "C:\\USERS\\U\\START MENU\\PROGRAMS";
    std::string ProgramsFolder() override { return programsFolder; }
    std::map<std::string, std::string> environment;
    std::string Environment(const std::string& name) override {
        auto it = environment.find(name);
        return it == environment.end() ? "" : it->second;
    }
    int16_t DriveType(const std::string& root) override {
        auto it = driveTypes.find(root);
        return it == driveTypes.end() ? 1 : it->second;
    }
    std::map<std::string, int64_t, NoCase> freeBytes;  // by root; -1 when absent
    std::vector<std::string> freeBytesAsked;
    int64_t FreeBytes(const std::string& root) override {
        freeBytesAsked.push_back(root);
        auto it = freeBytes.find(root);
        return it == freeBytes.end() ? -1 : it->second;
    }
};

class FakeProfile : public ProfileReader {
public:
    std::map<std::tuple<std::string, std::string, std::string>, std::string> keys;  // file, section, key

    long GetString(const std::string& section, const std::string& key, const std::string& fallback,
                   std::string& buffer, const std::string& file) override {
        auto it = keys.find({file, section, key});
        return FillBuffer(buffer, it == keys.end() ? fallback : it->second);
    }
};

// Records every call as a line such as "NewAction(CreateDir|"C:\A")" and returns the result
// set for the routine (0 when none is set). The action state follows the calls.
class FakeToolkit : public SetupToolkit {
public:
    std::vector<std::string> calls;
    std::map<std::string, int32_t> results;
    bool libraryMissing = false;
    std::set<std::string> raising;  // routines that raise a run-time error
    bool actionOpen = false;
    bool abortCloses = true;
    int32_t platform = 1;
    int16_t ntWithShell = 1;
    std::map<std::string, std::string> longPaths;  // identity when absent; "" fails
    std::function<char()> currentDrive;
    std::map<char, int32_t> freeSpace;
    std::map<char, int32_t> allocUnits;
    // Called with each call's line before it returns, as the library writes a record.
    std::function<void(const std::string&)> onCall;

    int32_t EnableLogging(const std::string& f) override { return Call("EnableLogging", {f}); }
    int32_t DisableLogging() override { return Call("DisableLogging", {}); }
    int32_t NewAction(const std::string& k, const std::string& d) override {
        actionOpen = true;
        return Call("NewAction", {k, d});
    }
    int32_t CommitAction() override {
        actionOpen = false;
        return Call("CommitAction", {});
    }
    int32_t AbortAction() override {
        if (abortCloses) actionOpen = false;
        return Call("AbortAction", {});
    }
    int32_t fWithinAction() override { return Call("fWithinAction", {}, actionOpen ? 1 : 0); }
    int32_t LogError(const std::string& h, const std::string& d, const std::string& m) override {
        return Call("LogError", {h, d, m});
    }
    int32_t LogWarning(const std::string& h, const std::string& d, const std::string& m) override {
        return Call("LogWarning", {h, d, m});
    }
    int32_t LogNote(const std::string& m) override { return Call("LogNote", {m}); }
    int32_t AddActionNote(const std::string& n) override { return Call("AddActionNote", {n}); }
    int16_t DLLSelfRegister(const std::string& p) override {
        return static_cast<int16_t>(Call("DLLSelfRegister", {p}));
    }
    int32_t SyncShell(const std::string& c, int32_t show) override {
        return Call("SyncShell", {c, std::to_string(show)}, -1);
    }
    int32_t fCreateShellFolder(const std::string& f) override { return Call("fCreateShellFolder", {f}, 1); }
    int32_t fCreateShellLink(const std::string& f, const std::string& c, const std::string& t,
                             const std::string& a) override {
        return Call("fCreateShellLink", {f, c, t, a}, 1);
    }
    int32_t GetWinPlatform() override { return Call("GetWinPlatform", {}, platform); }
    int16_t fNTWithShell() override { return static_cast<int16_t>(Call("fNTWithShell", {}, ntWithShell)); }
    int32_t GetLongPathName(const std::string& path, std::string& buffer, int32_t size) override {
        auto it = longPaths.find(path);
        std::string value = it == longPaths.end() ? path : it->second;
        int32_t r = Call("GetLongPathName", {path, std::to_string(size)}, value.empty() ? 0 : 1);
        if (r) FillBuffer(buffer, value);
        return r;
    }
    // Of the current drive (its letter comes from `currentDrive`): the figure set for it, else
    // the routine's result.
    int32_t DISKSPACEFREE() override { return OfDrive("DISKSPACEFREE", freeSpace, 0); }
    int32_t AllocUnit() override { return OfDrive("AllocUnit", allocUnits, 4096); }
    int32_t lmemcpy(void* destination, const void* source, int32_t count) override {
        int32_t copied = Call("lmemcpy", {std::to_string(count)}, count);
        if (copied > 0) std::memmove(destination, source, static_cast<size_t>(copied));
        return copied;
    }

    // The logged actions opened, committed and aborted, in order.
    std::vector<std::string> Actions() const {
        std::vector<std::string> out;
        for (const auto& c : calls)
            if (c.rfind("NewAction(", 0) == 0 || c == "CommitAction()" || c == "AbortAction()") out.push_back(c);
        return out;
    }
    // The calls of one routine, with their arguments.
    std::vector<std::string> CallsOf(const std::string& routine) const {
        std::vector<std::string> out;
        for (const auto& c : calls)
            if (c.rfind(routine + "(", 0) == 0) out.push_back(c);
        return out;
    }
    // The answers that the error and warning lines give, in order ("Retry", "No", ...).
    std::vector<std::string> LoggedAnswers() const {
        static const std::string mark = "(User Responded with '";
        std::vector<std::string> out;
        for (const auto& c : calls) {
            size_t at = c.rfind(mark);
            if ((c.rfind("LogError(", 0) == 0 || c.rfind("LogWarning(", 0) == 0) && at != std::string::npos)
                out.push_back(c.substr(at + mark.size(), c.find('\'', at + mark.size()) - at - mark.size()));
        }
        return out;
    }

private:
    int32_t OfDrive(const std::string& routine, const std::map<char, int32_t>& figures, int32_t fallback) {
        char drive = currentDrive ? currentDrive() : '?';
        auto it = figures.find(drive);
        return Call(routine, {std::string(1, drive)}, it == figures.end() ? fallback : it->second);
    }
    int32_t Call(const std::string& routine, const std::vector<std::string>& args, int32_t fallback = 0) {
        if (libraryMissing) throw RunError(126, "The specified module could not be found.");
        std::string line = routine + "(";
        if (raising.count(routine)) {
            calls.push_back(line + "raised)");
            throw RunError(5, "Invalid procedure call or argument");
        }
        for (size_t i = 0; i < args.size(); ++i) line += (i ? "|" : "") + args[i];
        calls.push_back(line + ")");
        if (onCall) onCall(calls.back());
        auto it = results.find(routine);
        return it == results.end() ? fallback : it->second;
    }
};

// Keys by path below their root ("HKEY_LOCAL_MACHINE\\SOFTWARE\\X"), each with its values.
// Every call is recorded as a line such as "CreateKey(HKEY_CURRENT_USER\\A)"; a key path in
// `failing` makes every call on it fail with 5 (access denied).
class FakeRegistry : public SystemRegistry {
public:
    struct Value {
        uint32_t type;
        std::string data;
    };
    std::map<std::string, std::map<std::string, Value, NoCase>, NoCase> keys;
    PathSet failing;
    PathSet readOnly;  // keys that open but take no values
    std::map<RegKey, std::string> handles;  // open handles and their paths
    RegKey nextHandle = 0x100;
    std::vector<std::string> calls;
    // Called with each call that would change the registry, before it does.
    std::function<void(const std::string&)> onChange;

    // A value as the system stores it.
    static Value Text(const std::string& text) { return {kRegSz, text + '\0'}; }
    // The calls of one routine.
    std::vector<std::string> CallsOf(const std::string& routine) const {
        std::vector<std::string> out;
        for (const auto& c : calls)
            if (c.rfind(routine + "(", 0) == 0) out.push_back(c);
        return out;
    }

    long CreateKey(RegKey parent, const std::string& subkey, RegKey& key) override {
        std::string path = PathBelow(parent, subkey);
        calls.push_back("CreateKey(" + path + ")");
        if (onChange) onChange(calls.back());
        if (path.empty() || failing.count(path)) return 5;
        for (size_t at = path.find('\\'); at != std::string::npos; at = path.find('\\', at + 1)) keys[path.substr(0, at)];
        keys[path];
        return Opened(path, key);
    }
    long OpenKey(RegKey parent, const std::string& subkey, RegKey& key) override {
        std::string path = PathBelow(parent, subkey);
        calls.push_back("OpenKey(" + path + ")");
        if (path.empty() || failing.count(path) || !keys.count(path)) return 2;
        return Opened(path, key);
    }
    long CloseKey(RegKey key) override {
        calls.push_back("CloseKey(" + PathOf(key) + ")");
        return handles.erase(key) ? 0 : 6;
    }
    long DeleteKey(RegKey parent, const std::string& subkey) override {
        std::string path = PathBelow(parent, subkey);
        calls.push_back("DeleteKey(" + path + ")");
        return keys.erase(path) ? 0 : 2;
    }
    long EnumKey(RegKey key, uint32_t index, std::string& buffer) override {
        std::string path = PathOf(key);
        if (path.empty()) return 6;
        uint32_t i = 0;
        for (const auto& [name, values] : keys) {
            if (name.size() <= path.size() + 1 || !NoCaseEqual(name.substr(0, path.size() + 1), path + "\\") ||
                name.find('\\', path.size() + 1) != std::string::npos)
                continue;
            if (i++ == index) {
                FillBuffer(buffer, name.substr(path.size() + 1));
                return 0;
            }
        }
        return kRegNoMoreItems;
    }
    long QueryValue(RegKey key, const std::string& name, uint32_t& type, std::string* data, uint32_t& size) override {
        std::string path = PathOf(key);
        auto k = keys.find(path);
        if (path.empty() || k == keys.end()) return 6;
        auto v = k->second.find(name);
        if (v == k->second.end()) return 2;
        type = v->second.type;
        if (data) {
            if (size < v->second.data.size()) return 234;
            data->assign(v->second.data);
        }
        size = static_cast<uint32_t>(v->second.data.size());
        return 0;
    }
    long SetValue(RegKey key, const std::string& name, uint32_t type, const std::string& data) override {
        std::string path = PathOf(key);
        calls.push_back("SetValue(" + path + "|" + name + ")");
        if (onChange) onChange(calls.back());
        if (path.empty() || failing.count(path) || readOnly.count(path)) return 5;
        keys[path][name] = {type, data};
        return 0;
    }

private:
    std::string PathOf(RegKey key) const {
        std::string root = RootKeyName(key);
        if (!root.empty()) return root;
        auto it = handles.find(key);
        return it == handles.end() ? "" : it->second;
    }
    std::string PathBelow(RegKey parent, const std::string& subkey) const {
        std::string path = PathOf(parent);
        if (path.empty()) return "";
        return subkey.empty() ? path : path + "\\" + subkey;
    }
    long Opened(const std::string& path, RegKey& key) {
        key = nextHandle++;
        handles[key] = path;
        return 0;
    }
};

// Records every call as a line such as "LinkExecute([CreateGroup(G)])". With `answering`
// false no application answers the link; a command in `refused` is refused.
class FakeDde : public DdeLink {
public:
    std::vector<std::string> calls;
    bool answering = true;
    std::set<std::string> refused;
    std::map<std::string, std::string> items;  // answers to requests
    bool open = false;

    void SetLinkTopic(const std::string& topic) override {
        calls.push_back("SetLinkTopic(" + topic + ")");
        if (open) throw RunError(285, "The link is open");
    }
    void OpenManualLink() override {
        calls.push_back("OpenManualLink()");
        if (!answering) throw RunError(282, "No foreign application responded to a DDE initiate");
        open = true;
    }
    void SetLinkTimeout(int32_t tenths) override { calls.push_back("SetLinkTimeout(" + std::to_string(tenths) + ")"); }
    void LinkExecute(const std::string& command) override {
        calls.push_back("LinkExecute(" + command + ")");
        if (!open) throw RunError(293, "DDE method invoked with no channel open");
        if (refused.count(command)) throw RunError(285, "Foreign application won't perform DDE method or operation");
    }
    std::string LinkRequest(const std::string& item) override {
        calls.push_back("LinkRequest(" + item + ")");
        if (!open || !items.count(item))
            throw RunError(285, "Foreign application won't perform DDE method or operation");
        return items[item];
    }
    void CloseLink() override {
        calls.push_back("CloseLink()");
        open = false;
    }
    void DoEvents() override { calls.push_back("DoEvents()"); }
    size_t Count(const std::string& call) const {
        return static_cast<size_t>(std::count(calls.begin(), calls.end(), call));
    }
    // The commands executed, in order.
    std::vector<std::string> Executed() const {
        std::vector<std::string> out;
        for (const auto& c : calls)
            if (c.rfind("LinkExecute(", 0) == 0) out.push_back(c.substr(12, c.size() - 13));
        return out;
    }
};

// The RPC run time's answer for each sequence (0, supported, when none is set); with
// `missing` the routine cannot be called.
class FakeRpc : public RpcRuntime {
public:
    std::map<std::string, int32_t> status;
    bool missing = false;
    std::vector<std::string> asked;
    int32_t NetworkIsProtseqValid(const std::string& sequence) override {
        if (missing) throw RunError(127, "The specified procedure could not be found.");
        asked.push_back(sequence);
        auto it = status.find(sequence);
        return it == status.end() ? kRpcOk : it->second;
    }
};

// The file's name joined to a directory, with one backslash between them.
inline std::string Joined(const std::string& dir, const std::string& name) {
    return !dir.empty() && dir.back() == '\\' ? dir + name : dir + "\\" + name;
}

// Version resources by file, and the install call answered from a script: each call takes
// the next result (0 when they run out). A result of 0 puts the source into the destination;
// one with kVifTempFile leaves `tempName` (with its leading backslash, as the system writes
// it) in the buffer and the temporary file in the destination directory.
class FakeVersions : public VersionLibrary {
public:
    std::map<std::string, std::vector<uint8_t>, NoCase> resources;  // the root block's bytes
    struct Install {
        uint32_t flags;
        std::string sourceName, destName, sourceDir, destDir;
        bool operator==(const Install&) const = default;
        friend std::ostream& operator<<(std::ostream& out, const Install& i) {
            return out << "{" << i.flags << ", " << i.sourceName << ", " << i.destName << ", " << i.sourceDir << ", "
                       << i.destDir << "}";
        }
    };
    std::vector<Install> installs;
    std::deque<uint32_t> results;
    std::function<void(const Install&)> onInstall;
    std::string tempName = "\\VER3F2A.TMP";
    bool missing = false;
    FakeFiles* files = nullptr;
    std::vector<std::string> asked;  // every file whose version resource was asked for

    int32_t VersionInfoSize(const std::string& path, uint32_t& handle) override {
        asked.push_back(path);
        handle = 0;
        auto it = resources.find(path);
        return it == resources.end() || !files->CanOpenForReading(path) ? 0 : static_cast<int32_t>(it->second.size() + 16);
    }
    bool ReadVersionInfo(const std::string& path, uint32_t, std::vector<uint8_t>& data) override {
        auto it = resources.find(path);
        if (it == resources.end()) return false;
        std::fill(data.begin(), data.end(), 0);
        std::copy(it->second.begin(), it->second.end(), data.begin() + 16);
        rootLength = static_cast<uint32_t>(it->second.size());
        return true;
    }
    bool QueryRootBlock(const std::vector<uint8_t>& data, const void*& block, uint32_t& length) override {
        if (data.size() < 16 + rootLength) return false;
        block = data.data() + 16;
        length = rootLength;
        return true;
    }
    uint32_t InstallFile(uint32_t flags, const std::string& sourceName, const std::string& destName,
                            const std::string& sourceDir, const std::string& destDir, std::string& tempBuffer,
                            uint32_t& tempLength) override {
        if (missing) throw RunError(126, "The specified module could not be found.");
        installs.push_back({flags, sourceName, destName, sourceDir, destDir});
        if (onInstall) onInstall(installs.back());
        uint32_t result = 0;
        if (!results.empty()) {
            result = results.front();
            results.pop_front();
        }
        if (result == 0) {
            std::string dest = Joined(destDir, destName);
            files->files.insert(dest);
            files->contents[dest] = files->contents[Joined(sourceDir, sourceName)];
        }
        if (result & kVifTempFile) {
            FillBuffer(tempBuffer, tempName);
            tempLength = static_cast<uint32_t>(tempName.size() + 1);
            files->files.insert(Joined(destDir, tempName.substr(1)));
        }
        return result;
    }

private:
    uint32_t rootLength = 0;
};

// A text table with no texts at all.
class EmptyTexts : public TextTable {
public:
    std::optional<std::string> Text(int16_t) override { return std::nullopt; }
};

// Every fake, the real text table, and a run over them.
struct FakeWorld {
    FakeDialogue dialogue;
    FakeScreen screen;
    FakeFiles files;
    FakeProcesses processes;
    FakeSystem system;
    FakeProfile profile;
    FakeToolkit toolkit;
    BuiltInTexts texts;
    FakeRegistry registry;
    FakeDde dde;
    FakeRpc rpc;
    FakeVersions versions;
    Run run{Services{dialogue, screen, files, processes, system, profile, toolkit, texts, registry, dde, rpc, versions}};

    FakeWorld() {
        versions.files = &files;
        run.g.LF = "\n";
        run.g.LF2 = "\n\n";
        toolkit.currentDrive = [this] {
            return static_cast<char>(std::toupper(static_cast<unsigned char>(files.currentDirectory[0])));
        };
    }

    // The globals that the start-up settles for a product titled "Tamsel Writer".
    void StartedUp() {
        Globals& g = run.g;
        g.MessageTitle = "Setup Message";
        g.ProductTitle = "Tamsel Writer";
        g.AppTitle = "Tamsel Writer Setup";
        g.WindowsDir = "C:\\WINDOWS\\";
        g.SystemDir = "C:\\WINDOWS\\SYSTEM32\\";
        g.SetupListFile = "C:\\WINDOWS\\SETUP.LST";
    }

    // The first `most` lines of `text` (a fuzzer's input, split at line feeds) as the keys
    // "File1", "File2", ... of section "Files" of SetupListFile; the lines put there.
    std::vector<std::string> FileLinesFrom(const std::string& text, size_t most) {
        std::vector<std::string> lines;
        for (size_t from = 0; lines.size() < most && from <= text.size();) {
            size_t end = text.find('\n', from);
            lines.push_back(text.substr(from, end == std::string::npos ? std::string::npos : end - from));
            from = end == std::string::npos ? text.size() + 1 : end + 1;
            profile.keys[{run.g.SetupListFile, "Files", "File" + std::to_string(lines.size())}] = lines.back();
        }
        return lines;
    }

    // Runs `body` and returns the exit code the run ended with, or nothing when it returned.
    template <class Body>
    std::optional<int16_t> Ends(Body&& body) {
        try {
            body();
        } catch (const ProcessEnded& e) {
            return e.code;
        }
        return std::nullopt;
    }
};

}  // namespace rigwell::testing
