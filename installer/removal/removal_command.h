// The removal utility's command line:
//   RWUNINST -n "log" [-e 1|2|3 -f] [-w process] [/quiet] [/log=FILE]
// -e with -f: an installation has just failed (the mode says how) and is undone without a
// question; -w: the process to wait for first. /quiet: no window and no box; /log=FILE: a
// diagnostic log. RWUNINST /? shows the usage.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rigwell::removal {

struct RemovalCommand {
    std::string log;
    int16_t mode = 0;  // 0: started from the list of installed programs
    std::optional<uint32_t> waitFor;
    bool quiet = false;
    std::string diagnosticLog;  // "" when none
    bool usage = false;         // /? was given: nothing else counts
    bool AfterFailedInstall() const { return mode != 0; }
    bool operator==(const RemovalCommand&) const = default;
};

// The arguments (without the program's own name); nothing when they are not understood.
std::optional<RemovalCommand> ParseRemovalCommand(std::string_view arguments);
// Whether the arguments ask for /quiet, also when they cannot be read otherwise: a refusal is
// as quiet as it was asked.
bool NamesQuiet(std::string_view arguments);
// A whole command line, such as an uninstall entry's: the program, then the arguments.
std::optional<RemovalCommand> ParseRemovalCommandLine(std::string_view commandLine);

}  // namespace rigwell::removal
