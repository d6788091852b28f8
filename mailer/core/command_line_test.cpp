#include "core/command_line.h"

#include "postvane_fakes.h"
#include "postvane_send_fakes.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace postvane {
namespace {

using Args = std::vector<std::string>;
using Lines = std::vector<std::string>;
using Action = CommandLine::Action;

TEST(CommandLineSwitches, NoArgumentsOpenTheWindowAndAQuestionMarkAnywhereAsksForTheUsage) {
    EXPECT_EQ(ParseCommandLine({}).action, Action::Window);
    EXPECT_EQ(ParseCommandLine({"/?"}).action, Action::Usage);
    EXPECT_EQ(ParseCommandLine({"/send", "/bogus", "/?"}).action, Action::Usage);
}

TEST(CommandLineSwitches, EachSwitchSetsWhatItNamesAndNamesAreMatchedWithoutCase) {
    struct Case {
        Args args;
        SendSwitches expected;
    };
    const Case cases[] = {
        {{"/send", "/to=John Doe", "/subject=Board closed", "/body=notice.txt"},
         {RecipientKind::SingleUser, "John Doe", "Board closed", "notice.txt", false, false, "0", ""}},
        {{"/SEND", "/Profile=Sysops", "/private", "/RECEIPT", "/conference=7", "/attach=NEWS.ZIP"},
         {RecipientKind::SecurityProfile, "Sysops", "", "", true, true, "7", "NEWS.ZIP"}},
        // Empty texts are the send's own checks to report; the value is all after the first "=".
        {{"/send", "/list=Lists\\Users.lst", "/subject=", "/conference="},
         {RecipientKind::UserList, "Lists\\Users.lst", "", "", false, false, "", ""}},
        {{"/send", "/to=", "/subject=a=b", "/body=x"}, {RecipientKind::SingleUser, "", "a=b", "x", false, false, "0", ""}},
        {{"/send", "/to=x", "/subject=" + std::string(37, 's')},
         {RecipientKind::SingleUser, "x", std::string(37, 's'), "", false, false, "0", ""}},
    };
    for (const auto& c : cases) {
        CommandLine line = ParseCommandLine(c.args);
        ASSERT_EQ(line.action, Action::Send) << c.args[1] << ": " << line.problem;
        const SendSwitches& got = line.send;
        EXPECT_EQ(got.kind, c.expected.kind) << c.args[1];
        EXPECT_EQ(got.recipient, c.expected.recipient) << c.args[1];
        EXPECT_EQ(got.subject, c.expected.subject) << c.args[1];
        EXPECT_EQ(got.bodyFile, c.expected.bodyFile) << c.args[1];
        EXPECT_EQ(got.isPrivate, c.expected.isPrivate) << c.args[1];
        EXPECT_EQ(got.returnReceipt, c.expected.returnReceipt) << c.args[1];
        EXPECT_EQ(got.conference, c.expected.conference) << c.args[1];
        EXPECT_EQ(got.attachFile, c.expected.attachFile) << c.args[1];
    }
}

TEST(CommandLineSwitches, ABadOrMissingSwitchIsRefusedWithWhatIsWrong) {
    struct Case {
        Args args;
        const char* problem;
    };
    const Case cases[] = {
        {{"/to=John Doe"}, "The switch /send is missing."},
        {{"/send", "/subject=Hi"}, "Name the recipients with /to=NAME, /profile=NAME or /list=FILE."},
        {{"/send", "/to=a", "/list=b"}, "Give only one of /to, /profile and /list."},
        {{"/send", "/to=a", "/TO=b"}, "The switch /to is given more than once."},
        {{"/send", "/to=a", "/cc=b"}, "Unknown switch \"/cc=b\"."},
        {{"/send", "/to=a", "notice.txt"}, "Unknown switch \"notice.txt\"."},
        {{"/send", "/to=a", "/"}, "Unknown switch \"/\"."},
        {{"/send", "/to"}, "The switch /to needs a value: /to=NAME."},
        {{"/send", "/to=a", "/body="}, "The switch /body needs a value: /body=FILE."},
        {{"/send", "/to=a", "/private=yes"}, "The switch /private takes no value."},
        {{"/send", "/to=a", "/subject=" + std::string(38, 's')}, "The subject is longer than 37 characters."},
    };
    for (const auto& c : cases) {
        CommandLine line = ParseCommandLine(c.args);
        EXPECT_EQ(line.action, Action::Refuse) << c.problem;
        EXPECT_EQ(line.problem, c.problem);
    }
}

TEST(BodyFileLines, AreTheFilesLinesWhateverTheirEnds) {
    struct Case {
        const char* text;
        Lines lines;
    };
    const Case cases[] = {
        {"", {}},
        {"One", {"One"}},
        {"One\r\n", {"One"}},
        {"One\n\nThree\n", {"One", "", "Three"}},
        {"One\r\n\r\n", {"One", ""}},
        {"\n", {""}},
        {"a\rb\r\n", {"a\rb"}},
    };
    for (const auto& c : cases) EXPECT_EQ(BodyFileLines(c.text), c.lines) << c.text;
}

// The files the switches may name, by full path, in the current folder C:\Work.
struct FakeHost : CommandLineHost {
    Lines out, err;
    std::map<std::string, std::string> files;
    std::set<std::string> unreadable;
    void Out(std::string_view line) override { out.emplace_back(line); }
    void Error(std::string_view line) override { err.emplace_back(line); }
    std::optional<std::string> ExistingFile(const std::string& name) override {
        std::string full = name.find(':') == std::string::npos ? "C:\\Work\\" + name : name;
        if (!files.count(full)) return std::nullopt;
        return full;
    }
    std::optional<std::string> ReadFile(const std::string& path) override {
        if (unreadable.count(path)) return std::nullopt;
        return files.at(path);
    }
};

const Lines kErrorMailing = {"Error running WcRun.exe or Postvane.wcx.", "Make sure setup is correct."};

struct Rig {
    Rig() {
        store.values[{"Settings", "Default Login Name"}] = "Sysop";
        store.values[{"Settings", "Default Login Password"}] = "SECRET";
        store.values[{"Settings", "WcPath"}] = "C:\\WC5";
        host.files["C:\\Work\\notice.txt"] = "The board is down on Sunday.\r\n\r\nThe Sysop\r\n";
    }
    int Run(const Args& args) {
        CommandLineServices services{host, store, folder, runner, testing::AsciiUpperCase};
        return RunCommandLine(ParseCommandLine(args), services);
    }
    FakeHost host;
    testing::FakeSettingsBackend store;
    testing::Log log;
    testing::FakeFolder folder{log};
    testing::FakeRunner runner{log};
};

TEST(CommandLineSend, SendsAsTheMenuDoesWithEverySwitch) {
    Rig s;
    s.host.files["C:\\Work\\Lists\\Users.lst"] = "John Doe\r\n";
    s.host.files["C:\\Up\\NEWS.ZIP"] = "zip";
    int code = s.Run({"/send", "/list=Lists\\Users.lst", "/subject=Board closed Sunday", "/body=notice.txt", "/private",
                      "/receipt", "/conference=7", "/attach=C:\\Up\\NEWS.ZIP"});
    EXPECT_EQ(code, kExitSent);
    EXPECT_EQ(s.host.out, Lines{"Finished Sending Message"});
    EXPECT_EQ(s.host.err, Lines{});
    EXPECT_EQ(s.folder.files.at("Temp.msg"), "The board is down on Sunday.\r\n\r\nThe Sysop\r\n");
    EXPECT_EQ(s.folder.files.at("Temp.cfg"),
              "\r\n\r\nC:\\Work\\Lists\\Users.lst\r\nBoard closed Sunday\r\nC:\\Mail\\Temp.msg\r\n1\r\nSysop\r\n"
              "SECRET\r\nNEWS.ZIP\r\nC:\\Up\\NEWS.ZIP\r\nTrue\r\nTrue\r\n7\r\n");
    EXPECT_EQ(s.log, (testing::Log{"claim", "write Temp.msg", "write Temp.cfg", "run", "release"}));
    const std::vector<std::pair<std::string, int>> runs = {
        {"C:\\WC5\\WcRun.exe -r \"Postvane\" \"C:\\Mail\\Temp.cfg\"", kShowMaximized}};
    EXPECT_EQ(s.runner.runs, runs);
}

TEST(CommandLineSend, TheExitCodeSaysHowItWentAndNothingIsSentWhenASwitchOrACheckFails) {
    enum Fault { None, NoLogon, EmptyBody, LongLine, Unreadable, MessageUnwritable, BothFail, RunnerFails };
    struct Case {
        const char* name;
        Args args;
        Fault fault;
        int code;
        Lines err;
        bool sent;  // the job files were written and the runner started
    };
    const std::string see = "Postvane.exe /? lists the switches.";
    const Case cases[] = {
        {"bad switch", {"/send", "/subject=Hi"}, None, kExitBadSwitch,
         {"Name the recipients with /to=NAME, /profile=NAME or /list=FILE.", see}, false},
        {"no subject", {"/send", "/to=John Doe", "/body=notice.txt"}, None, kExitCheckFailed,
         {"You did not enter a Subject."}, false},
        {"no body switch", {"/send", "/to=John Doe", "/subject=Hi"}, None, kExitCheckFailed,
         {"You did not enter a Message."}, false},
        {"empty body file", {"/send", "/to=John Doe", "/subject=Hi", "/body=notice.txt"}, EmptyBody, kExitCheckFailed,
         {"You did not enter a Message."}, false},
        {"no logon", {"/send", "/to=John Doe", "/subject=Hi", "/body=notice.txt"}, NoLogon, kExitCheckFailed,
         {"You have not saved a Default Login Name."}, false},
        {"empty user", {"/send", "/to=", "/subject=Hi", "/body=notice.txt"}, None, kExitCheckFailed,
         {"You did not enter a Users name to send message to."}, false},
        {"empty profile", {"/send", "/profile=", "/subject=Hi", "/body=notice.txt"}, None, kExitCheckFailed,
         {"You did not enter a Security Profile to send message to."}, false},
        {"missing body", {"/send", "/to=x", "/subject=Hi", "/body=gone.txt"}, None, kExitBadSwitch,
         {"The body file gone.txt does not exist.", see}, false},
        {"unreadable body", {"/send", "/to=x", "/subject=Hi", "/body=notice.txt"}, Unreadable, kExitBadSwitch,
         {"The body file C:\\Work\\notice.txt cannot be read.", see}, false},
        {"long line", {"/send", "/to=x", "/subject=Hi", "/body=notice.txt"}, LongLine, kExitBadSwitch,
         {"Line 2 of the body file has more than 72 characters.", see}, false},
        {"missing list", {"/send", "/list=gone.lst", "/subject=Hi", "/body=notice.txt"}, None, kExitBadSwitch,
         {"The list of users gone.lst does not exist.", see}, false},
        {"missing attachment", {"/send", "/to=x", "/subject=Hi", "/body=notice.txt", "/attach=gone.zip"}, None,
         kExitBadSwitch, {"The file to attach, gone.zip, does not exist.", see}, false},
        {"long attachment name", {"/send", "/to=x", "/subject=Hi", "/body=notice.txt", "/attach=THIRTEEN.TXT1"}, None,
         kExitBadSwitch,
         {"You can only attach files with \"Short FileNames\": THIRTEEN.TXT1 has more than 12 characters.", see},
         false},
        {"message unwritable", {"/send", "/to=x", "/subject=Hi", "/body=notice.txt"}, MessageUnwritable,
         kExitNotWritten, {kErrorMailing[0], kErrorMailing[1], "cannot write Temp.msg"}, true},
        {"first failure told", {"/send", "/to=x", "/subject=Hi", "/body=notice.txt"}, BothFail, kExitNotWritten,
         {kErrorMailing[0], kErrorMailing[1], "cannot write Temp.cfg"}, true},
        {"runner fails", {"/send", "/to=x", "/subject=Hi", "/body=notice.txt"}, RunnerFails, kExitNotStarted,
         {kErrorMailing[0], kErrorMailing[1], "cannot start"}, true},
    };
    for (const auto& c : cases) {
        Rig s;
        s.host.files["C:\\Work\\THIRTEEN.TXT1"] = "x";
        if (c.fault == NoLogon) s.store.values.clear();
        if (c.fault == EmptyBody) s.host.files["C:\\Work\\notice.txt"] = "";
        if (c.fault == LongLine) s.host.files["C:\\Work\\notice.txt"] = "Fits\r\n" + std::string(73, 'x') + "\r\n";
        if (c.fault == Unreadable) s.host.unreadable.insert("C:\\Work\\notice.txt");
        if (c.fault == MessageUnwritable) s.folder.unwritable.insert("Temp.msg");
        if (c.fault == BothFail) s.folder.unwritable.insert("Temp.cfg");
        s.runner.fails = c.fault == BothFail || c.fault == RunnerFails;
        EXPECT_EQ(s.Run(c.args), c.code) << c.name;
        EXPECT_EQ(s.host.err, c.err) << c.name;
        EXPECT_EQ(s.host.out, Lines{}) << c.name;
        EXPECT_EQ(s.runner.runs.size(), c.sent ? 1u : 0u) << c.name;
        if (!c.sent) {
            EXPECT_EQ(s.log, testing::Log{}) << c.name;
        }
    }
}

TEST(CommandLineSend, TheUsageGoesToStandardOutput) {
    Rig s;
    EXPECT_EQ(s.Run({"/?"}), kExitSent);
    ASSERT_FALSE(s.host.out.empty());
    EXPECT_EQ(s.host.out[0], "Sends a message through the board's script runner as File > Send To does, without a window.");
    EXPECT_EQ(s.host.err, Lines{});
    EXPECT_TRUE(s.log.empty());
}

}  // namespace
}  // namespace postvane
