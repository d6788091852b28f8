#include "base/board_host.h"

#include <gtest/gtest.h>

namespace postvane {
namespace {

TEST(RunnerCommandLine, NamesScriptAndJobFileInQuotes) {
    struct Case {
        const char* wcPath;
        const char* jobFile;
        const char* expected;
    };
    const Case cases[] = {
        {"C:\\WC5", "C:\\Mail\\Temp.cfg", "C:\\WC5\\WcRun.exe -r \"Postvane\" \"C:\\Mail\\Temp.cfg\""},
        {"D:\\Board Host", "C:\\My Mail\\Temp.cfg",
         "D:\\Board Host\\WcRun.exe -r \"Postvane\" \"C:\\My Mail\\Temp.cfg\""},
        // A board folder kept with its trailing backslash is joined as it is.
        {"C:\\WC5\\", "C:\\\\Temp.cfg", "C:\\WC5\\\\WcRun.exe -r \"Postvane\" \"C:\\\\Temp.cfg\""},
        {"", "C:\\Mail\\Temp.cfg", "\\WcRun.exe -r \"Postvane\" \"C:\\Mail\\Temp.cfg\""},
    };
    for (const auto& c : cases) EXPECT_EQ(RunnerCommandLine(c.wcPath, c.jobFile), c.expected) << c.wcPath;
}

TEST(RunnerPath, IsTheRunnerInTheBoardFolderAsTheCommandLineBeginsWithIt) {
    for (const char* wcPath : {"C:\\WC5", "C:\\Program Files\\Wildcat", "C:\\WC5\\", ""}) {
        std::string path = RunnerPath(wcPath);
        EXPECT_EQ(path, std::string(wcPath) + "\\WcRun.exe");
        EXPECT_EQ(RunnerCommandLine(wcPath, "C:\\Mail\\Temp.cfg").rfind(path + " ", 0), 0u) << wcPath;
    }
}

TEST(BoardToolCommandLine, IsTheToolInTheBoardFolder) {
    EXPECT_EQ(BoardToolCommandLine("C:\\WC5", "WcServer.exe"), "C:\\WC5\\WcServer.exe");
    // Without a board folder the command names the root of the current drive.
    EXPECT_EQ(BoardToolCommandLine("", "WcRepair.exe"), "\\WcRepair.exe");
}

}  // namespace
}  // namespace postvane
