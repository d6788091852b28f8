// Postvane started with switches: the send of the menu without a window or a box, for the
// board's scheduled events and scripts. Its messages go to standard error (the report of a
// completed send to standard output) and its exit code says how it went.
#pragma once

#include "core/mail_dispatch.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace postvane {

// What the switches ask for, as given.
struct SendSwitches {
    RecipientKind kind = RecipientKind::SingleUser;
    std::string recipient;  // /to or /profile: the name; /list: the file
    std::string subject;
    std::string bodyFile;  // empty: no body
    bool isPrivate = false;
    bool returnReceipt = false;
    std::string conference = "0";  // what the conference box holds at start
    std::string attachFile;        // empty: no attachment
};

struct CommandLine {
    enum class Action { Window, Usage, Send, Refuse };
    Action action = Action::Window;
    SendSwitches send;
    std::string problem;  // Refuse: what is wrong with the switches
};

// The program's arguments, without its own name. None opens the window; "/?" anywhere asks
// for the usage. Switch names are matched without regard to case.
CommandLine ParseCommandLine(const std::vector<std::string>& args);

inline constexpr size_t kSubjectLength = 37;  // what the subject box takes

enum ExitCode : int {
    kExitSent = 0,  // also after the usage
    kExitBadSwitch = 1,
    kExitCheckFailed = 2,  // a check of the send failed; its message went to standard error
    kExitNotWritten = 3,   // the job files could not be written (the runner was still started)
    kExitNotStarted = 4,   // the runner could not be started
};

// A body file's lines: split at line feeds, a carriage return before one dropped; the end of
// the last line starts no empty line after it.
std::vector<std::string> BodyFileLines(std::string_view text);

// What a send from the command line needs of the system besides the send's own services.
class CommandLineHost {
public:
    virtual ~CommandLineHost() = default;
    virtual void Out(std::string_view line) = 0;    // a line on standard output
    virtual void Error(std::string_view line) = 0;  // a line on standard error
    // The full path of the existing file (not a folder) that `name` names from the current
    // folder; nothing when there is none.
    virtual std::optional<std::string> ExistingFile(const std::string& name) = 0;
    // The file's bytes; nothing when it cannot be read.
    virtual std::optional<std::string> ReadFile(const std::string& path) = 0;
};

struct CommandLineServices {
    CommandLineHost& host;
    SettingsBackend& store;  // the board logon, as Setup saved it
    JobFolder& folder;
    ProcessRunner& runner;
    UpperCaseFn upperCase;
};

// Prints the usage, refuses bad switches, or runs the send the switches describe, as the menu
// runs it; the exit code.
int RunCommandLine(const CommandLine& line, CommandLineServices& services);

}  // namespace postvane
