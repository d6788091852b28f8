// The board host is reached only by starting its programs from its home folder.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace postvane {

// The script runner with the mail script and the job file's full path:
//   <WcPath>\WcRun.exe -r "Postvane" "<job file>"
std::string RunnerCommandLine(std::string_view wcPath, std::string_view jobFile);
// <WcPath>\WcRun.exe, the program that command line starts: named on its own, a board folder
// with a blank ("C:\Program Files\...") cannot start "C:\Program.exe" instead.
std::string RunnerPath(std::string_view wcPath);

// The board's own programs of the Run menu, started without arguments.
inline constexpr std::array<std::string_view, 9> kBoardTools = {
    "WcServer.exe", "WcOnline.exe", "WcNode.exe", "WcLocal.exe", "WcConfig.exe",
    "WcMenu.exe",   "WcFile.exe",   "WcDraw.exe", "WcRepair.exe"};

// <WcPath>\<tool>
std::string BoardToolCommandLine(std::string_view wcPath, std::string_view tool);

}  // namespace postvane
