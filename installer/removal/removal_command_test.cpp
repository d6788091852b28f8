#include "removal/removal_command.h"

#include <gtest/gtest.h>

namespace rigwell::removal {
namespace {

struct Case {
    std::string arguments;
    std::optional<RemovalCommand> command;
};

// GoogleTest prints a failing parameter through this operator, so the failed row shows its
// argument string instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Case& c) { return out << c.arguments; }

class RemovalCommandTest : public ::testing::TestWithParam<Case> {};

TEST_P(RemovalCommandTest, ReadsTheOptionsOrRefusesTheLine) {
    EXPECT_EQ(ParseRemovalCommand(GetParam().arguments), GetParam().command);
}

RemovalCommand Log(std::string log, int16_t mode = 0, std::optional<uint32_t> wait = std::nullopt) {
    RemovalCommand command;
    command.log = std::move(log);
    command.mode = mode;
    command.waitFor = wait;
    return command;
}
RemovalCommand Quiet(RemovalCommand command, std::string diagnosticLog = "") {
    command.quiet = true;
    command.diagnosticLog = std::move(diagnosticLog);
    return command;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, RemovalCommandTest,
    ::testing::Values(
        // As the uninstall entry and the installer write them.
        Case{" -n \"C:\\Program Files\\Tamsel\\RWUNINST.LOG\" ", Log("C:\\Program Files\\Tamsel\\RWUNINST.LOG")},
        Case{" -n \"C:\\WINDOWS\\TEMP\\RWSETUP.LOG\" -e 3 -f -w  4294967295",
             Log("C:\\WINDOWS\\TEMP\\RWSETUP.LOG", 3, 4294967295u)},
        Case{"-n \"C:\\A, B\\L.LOG\" -e 1 -f", Log("C:\\A, B\\L.LOG", 1)},
        Case{"-w 0 -f -e 2 -n C:\\L.LOG", Log("C:\\L.LOG", 2, 0u)},
        Case{"-N C:\\L.LOG -E 2 -F", Log("C:\\L.LOG", 2)},
        Case{"-n \"-f\"", Log("-f")},
        Case{"\t-n\tC:\\L.LOG\t", Log("C:\\L.LOG")},
        // The switches of an unattended removal, as the quiet uninstall string gives them.
        Case{" -n \"C:\\A\\RWUNINST.LOG\"  /quiet", Quiet(Log("C:\\A\\RWUNINST.LOG"))},
        Case{"/QUIET -n C:\\L.LOG -e 1 -f /log=\"C:\\My Logs\\r.log\"", Quiet(Log("C:\\L.LOG", 1), "C:\\My Logs\\r.log")},
        Case{"-n C:\\L.LOG /Log=C:\\r.log", [] {
                 RemovalCommand c = Log("C:\\L.LOG");
                 c.diagnosticLog = "C:\\r.log";
                 return c;
             }()},
        Case{"-n C:\\L.LOG -x /?", [] {
                 RemovalCommand c;
                 c.usage = true;
                 return c;
             }()},
        // Refused.
        Case{"", std::nullopt},
        Case{"   ", std::nullopt},
        Case{"-n", std::nullopt},
        Case{"-n \"\"", std::nullopt},
        Case{"-n -f", std::nullopt},
        Case{"-n C:\\L.LOG -e 3", std::nullopt},
        Case{"-n C:\\L.LOG -f", std::nullopt},
        Case{"-n C:\\L.LOG -e 0 -f", std::nullopt},
        Case{"-n C:\\L.LOG -e 4 -f", std::nullopt},
        Case{"-n C:\\L.LOG -e 1 -e 1 -f", std::nullopt},
        Case{"-n C:\\L.LOG -n C:\\M.LOG", std::nullopt},
        Case{"-n C:\\L.LOG -w", std::nullopt},
        Case{"-n C:\\L.LOG -w 12a", std::nullopt},
        Case{"-n C:\\L.LOG -w -1", std::nullopt},
        Case{"-n C:\\L.LOG -w 4294967296", std::nullopt},
        Case{"-n C:\\L.LOG C:\\M.LOG", std::nullopt},
        Case{"-n \"C:\\L.LOG", std::nullopt},
        Case{"-n \"C:\\L\".LOG", std::nullopt},
        Case{"-n C:\\L\"x\".LOG", std::nullopt},
        Case{"/n C:\\L.LOG", std::nullopt},
        Case{"\"-n\" C:\\L.LOG", std::nullopt},
        Case{"-x C:\\L.LOG", std::nullopt},
        Case{"-n C:\\L.LOG /quiet /quiet", std::nullopt},
        Case{"-n C:\\L.LOG /log=", std::nullopt},
        Case{"-n C:\\L.LOG /log=a /log=b", std::nullopt},
        Case{"-n C:\\L.LOG /silent", std::nullopt},
        Case{"-n C:\\L.LOG /log=\"C:\\x", std::nullopt},
        Case{"-n /quiet", std::nullopt},
        Case{"-n C:\\L.LOG \"/quiet\"", std::nullopt}));

TEST(RemovalCommandTest, QuietIsSeenInALineThatIsWrongOtherwise) {
    EXPECT_TRUE(NamesQuiet("-n \"C:\\L.LOG -e 9\t/QUIET"));
    EXPECT_FALSE(NamesQuiet("-n C:\\L.LOG /quietly"));
    EXPECT_FALSE(NamesQuiet(""));
}

TEST(RemovalCommandTest, AWholeLineStartsWithTheProgram) {
    EXPECT_EQ(ParseRemovalCommandLine("\"C:\\Program Files\\RWUNINST.EXE\" -n \"C:\\A\\RWUNINST.LOG\" "),
              Log("C:\\A\\RWUNINST.LOG"));
    EXPECT_EQ(ParseRemovalCommandLine("C:\\WINDOWS\\RWUNINST.EXE -n C:\\A\\RWUNINST.001"), Log("C:\\A\\RWUNINST.001"));
    // The opening quote is not closed, so the program cannot be told from its arguments.
    EXPECT_EQ(ParseRemovalCommandLine("\"C:\\Program Files\\RWUNINST.EXE -n C:\\A\\RWUNINST.LOG"), std::nullopt);
    EXPECT_EQ(ParseRemovalCommandLine(" C:\\WINDOWS\\RWUNINST.EXE"), std::nullopt);
    EXPECT_EQ(ParseRemovalCommandLine(""), std::nullopt);
}

}  // namespace
}  // namespace rigwell::removal
