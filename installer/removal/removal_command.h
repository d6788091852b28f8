// The removal utility's command line:
//   RWUNINST -n "log" [-e 1|2|3 -f] [-w process]
// -e with -f: an installation has just failed (the mode says how) and is undone without a
// question; -w: the process to wait for first.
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
    bool AfterFailedInstall() const { return mode != 0; }
    bool operator==(const RemovalCommand&) const = default;
};

// The arguments (without the program's own name); nothing when they are not understood.
std::optional<RemovalCommand> ParseRemovalCommand(std::string_view arguments);
// A whole command line, such as an uninstall entry's: the program, then the arguments.
std::optional<RemovalCommand> ParseRemovalCommandLine(std::string_view commandLine);

}  // namespace rigwell::removal
