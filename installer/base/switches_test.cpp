#include "base/switches.h"

#include <gtest/gtest.h>

// GCC 12 warns falsely about joined strings at -O3 (its bug 105329).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wrestrict"
#endif

namespace rigwell {
namespace {

const char* PresenceName(Presence p) {
    switch (p) {
    case Presence::Interactive: return "interactive";
    case Presence::Passive: return "passive";
    case Presence::Quiet: return "quiet";
    }
    return "?";
}

TEST(ParseSwitches, ReadsEachSwitchWithItsValueInAnyCaseAndQuoting) {
    const struct {
        std::string text;
        const char* presence;
        std::string dir, log;
        bool usage;
    } cases[] = {
        {"", "interactive", "", "", false},
        {"  /quiet  ", "quiet", "", "", false},
        {"/PASSIVE", "passive", "", "", false},
        {"/Quiet /DIR=C:\\APPS /log=C:\\setup.log", "quiet", "C:\\APPS", "C:\\setup.log", false},
        {"/dir=\"C:\\Program Files\\App\"", "interactive", "C:\\Program Files\\App", "", false},
        {"\"/log=C:\\My Logs\\a b.log\" /passive", "passive", "", "C:\\My Logs\\a b.log", false},
        {"/dir=C:\\A=B", "interactive", "C:\\A=B", "", false},
        {"/?", "interactive", "", "", true},
    };
    for (const auto& c : cases) {
        RunSwitches s = ParseSwitches(c.text);
        EXPECT_EQ(s.fault, "") << c.text;
        EXPECT_STREQ(PresenceName(s.presence), c.presence) << c.text;
        EXPECT_EQ(s.dir, c.dir) << c.text;
        EXPECT_EQ(s.log, c.log) << c.text;
        EXPECT_EQ(s.usage, c.usage) << c.text;
    }
}

TEST(ParseSwitches, RefusesWhatItDoesNotKnowButStaysAsQuietAsItWasAsked) {
    const struct {
        std::string text;
        std::string fault;
        const char* presence;
    } cases[] = {
        {"/silent", "there is no switch /silent", "interactive"},
        {"/quiet /S", "there is no switch /S", "quiet"},
        {"/S /passive", "there is no switch /S", "passive"},
        {"/quiet=1", "there is no switch /quiet=1", "interactive"},
        {"/dirs=C:\\A /quiet", "there is no switch /dirs=C:\\A", "quiet"},
        {"/quiet /passive", "only one of /quiet and /passive may be given, and once", "quiet"},
        {"/passive /passive", "only one of /quiet and /passive may be given, and once", "passive"},
        {"/dir= /quiet", "/dir= names no directory", "quiet"},
        {"/dir", "/dir= names no directory", "interactive"},
        {"/log=\"\"", "/log= names no file", "interactive"},
        {"/dir=C:\\A /dir=C:\\B", "/dir= is given twice", "interactive"},
        {"/log=a /LOG=b", "/log= is given twice", "interactive"},
        {"C:\\EXTRA /quiet", "\"C:\\EXTRA\" is not a switch", "quiet"},
        {"\"\"", "\"\" is not a switch", "interactive"},
        {"/quiet /dir=\"C:\\Program Files", "a double quote is not closed", "quiet"},
    };
    for (const auto& c : cases) {
        RunSwitches s = ParseSwitches(c.text);
        EXPECT_EQ(s.fault, c.fault) << c.text;
        EXPECT_STREQ(PresenceName(s.presence), c.presence) << c.text;
    }
}

TEST(RigwellSwitches, FollowTheThreeArgumentsAndAreFoundAnywhereWhenTheyCannotBeRead) {
    RunSwitches s = RigwellSwitches("\"A:\\\" \"C:\\TEMP\\RWSETUP.LOG\" C:\\WINDOWS\\RWUNINST.EXE /quiet /log=C:\\r.log");
    EXPECT_EQ(s.fault, "");
    EXPECT_EQ(s.presence, Presence::Quiet);
    EXPECT_EQ(s.log, "C:\\r.log");
    // Without them the run is refused, as quietly as it was asked.
    s = RigwellSwitches("/quiet");
    EXPECT_EQ(s.fault, "the source directory, the installation log and the removal utility do not come first");
    EXPECT_EQ(s.presence, Presence::Quiet);
    EXPECT_TRUE(RigwellSwitches("/?").usage);
    // A fourth argument is no switch.
    EXPECT_EQ(RigwellSwitches("A: B C D").fault, "\"D\" is not a switch");
}

TEST(SwitchText, GivesTheSwitchesAgainSoThatTheyReadBackAlike) {
    RunSwitches s = ParseSwitches("/log=C:\\My Logs\\x.log /PASSIVE \"/dir=C:\\Program Files\\App\"");
    ASSERT_EQ(s.fault, "\"Logs\\x.log\" is not a switch");  // a value with blanks needs quotes
    s = ParseSwitches("\"/log=C:\\My Logs\\x.log\" /PASSIVE \"/dir=C:\\Program Files\\App\"");
    std::string text = SwitchText(s);
    EXPECT_EQ(text, "/passive /dir=\"C:\\Program Files\\App\" /log=\"C:\\My Logs\\x.log\"");
    RunSwitches again = ParseSwitches(text);
    EXPECT_EQ(again.presence, s.presence);
    EXPECT_EQ(again.dir, s.dir);
    EXPECT_EQ(again.log, s.log);
    EXPECT_EQ(SwitchText(ParseSwitches("")), "");
}

TEST(SetupUsageText, ListsTheSwitchesAndEveryExitCode) {
    std::string usage = SetupUsageText();
    for (const char* piece : {"/quiet\t", "/passive\t", "/dir=PATH\t", "/log=FILE\t", "/?\t", "\n6\tinstalled\n",
                              "\n2\trefused (unattended)", "\n95\tSETUP.EXE: the one-file setup is damaged"})
        EXPECT_NE(usage.find(piece), std::string::npos) << piece;
}

}  // namespace
}  // namespace rigwell
