// What the removal utility reaches outside itself: files, the registry, processes and
// libraries, Program Manager, and its windows. Message boxes go through the installer's
// Dialogue port, Program Manager through its DDE link.
#pragma once

#include "base/dde_link.h"
#include "base/dialogue.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace rigwell::removal {

// What became of one change asked of the system.
enum class Outcome {
    Done,
    Missing,   // there was nothing to change: no such file, directory, key or value
    NotEmpty,  // a directory or key that still holds something
    InUse,     // another program holds the file
    Denied,    // access denied
    Failed,    // any other failure; the text says what
};

struct Result {
    Outcome outcome = Outcome::Done;
    std::string text;  // the system's own text for a failure
    bool operator==(const Result&) const = default;
};

// Keys are named in full, with their root ("HKEY_LOCAL_MACHINE\SOFTWARE\...").
class RemovalSystem {
public:
    virtual ~RemovalSystem() = default;

    // The whole file, or false with the system's text in `error`.
    virtual bool ReadFile(const std::string& path, std::string& bytes, std::string& error) = 0;
    // A read-only file is deleted too.
    virtual Result RemoveFile(const std::string& path) = 0;
    // Moves the backup over the file, whatever the file is now (read-only too); Missing when
    // there is no backup.
    virtual Result RestoreFile(const std::string& backup, const std::string& path) = 0;
    // Writes the whole file anew in one step: the old one stays until the new one is complete.
    virtual Result RewriteFile(const std::string& path, const std::string& bytes) = 0;
    virtual Result RemoveEmptyDirectory(const std::string& path) = 0;
    // The names in a directory ("." and ".." left out); Missing when there is none.
    virtual Result ListDirectory(const std::string& path, std::vector<std::string>& names) = 0;
    // The long form of a path that exists; the path itself otherwise.
    virtual std::string LongPath(const std::string& path) = 0;
    // The user's Start-menu programs folder, without a trailing "\"; empty when unknown.
    virtual std::string ProgramsFolder() = 0;

    struct Value {
        uint32_t type = 0;
        std::string data;
        bool operator==(const Value&) const = default;
    };
    virtual std::optional<Value> QueryValue(const std::string& key, const std::string& name) = 0;
    virtual std::vector<std::string> Subkeys(const std::string& key) = 0;
    virtual Result SetNumber(const std::string& key, const std::string& name, uint32_t value) = 0;
    // A value of any type, as the system stores it; the key is made when it is missing.
    virtual Result SetValue(const std::string& key, const std::string& name, const Value& value) = 0;
    virtual Result DeleteValue(const std::string& key, const std::string& name) = 0;
    // NotEmpty while the key holds a subkey, or a value unless `withValues`.
    virtual Result DeleteKey(const std::string& key, bool withValues) = 0;

    // DllUnregisterServer of a library: 0 done, 2 OLE not initialised, 3 not loaded, 4 no
    // such entry, 5 it returned failure.
    virtual int UnregisterLibrary(const std::string& path) = 0;
    enum class Run { Ended, NotStarted, StillRunning };
    // Starts a command line hidden and waits for it, at most `milliseconds`.
    virtual Run RunAndWait(const std::string& commandLine, uint32_t milliseconds, std::string& error) = 0;
    // True once the process has ended (or there is none of that number), false when it still
    // runs after `milliseconds`.
    virtual bool WaitForProcess(uint32_t id, uint32_t milliseconds) = 0;
    // The system's clock in milliseconds; it wraps round after 49 days.
    virtual uint32_t Milliseconds() = 0;
};

enum class SharedAnswer { Yes, No, YesToAll, NoToAll };

class RemovalScreen {
public:
    virtual ~RemovalScreen() = default;
    // Whether to remove a shared file that no program is recorded as using any more.
    virtual SharedAnswer AskSharedFile(const std::string& caption, const std::string& text) = 0;
    // The progress window: its caption, a heading, and below it the bar and the current item.
    // The window is repainted (SetProgress) at most every so often; every step the removal
    // comes to is told (Step) as it comes, for a screen that keeps them.
    virtual void ShowProgress(const std::string& caption, const std::string& heading) = 0;
    virtual void SetProgress(size_t done, size_t total, const std::string& item) = 0;
    virtual void Step(size_t /*done*/, size_t /*total*/, const std::string& /*item*/) {}
    virtual void CloseProgress() = 0;
};

struct RemovalServices {
    RemovalSystem& system;
    DdeLink& programManager;  // the link to Program Manager
    RemovalScreen& screen;
    Dialogue& dialogue;
};

}  // namespace rigwell::removal
