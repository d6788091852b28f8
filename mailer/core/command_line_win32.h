// Postvane started with switches: the send from the command line, on the system's console.
#pragma once

#include <string>
#include <vector>

namespace postvane {

// Runs what the arguments (at least one, without the program's own name) ask for and returns
// the exit code.
int RunFromCommandLine(const std::vector<std::string>& args);

}  // namespace postvane
