/*
 * Builds the paths and command lines of the board's programs by plain joining, without looking at
 * the disk.
 */
#include "base/board_host.h"

namespace postvane {

std::string RunnerCommandLine(std::string_view wcPath, std::string_view jobFile) {
    std::string line(wcPath);
    line += "\\WcRun.exe -r \"Postvane\" \"";
    line += jobFile;
    line += '"';
    return line;
}

std::string RunnerPath(std::string_view wcPath) { return BoardToolCommandLine(wcPath, "WcRun.exe"); }

std::string BoardToolCommandLine(std::string_view wcPath, std::string_view tool) {
    std::string line(wcPath);
    // Added whatever the folder ends with, so "C:\WC5\" gives "C:\WC5\\WcServer.exe".
    line += '\\';
    line += tool;
    return line;
}

}  // namespace postvane
