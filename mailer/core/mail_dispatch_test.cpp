#include "core/mail_dispatch.h"

#include "base/run_error.h"
#include "postvane_fakes.h"
#include "postvane_send_fakes.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace postvane {
namespace {

using testing::AsciiUpperCase;
using testing::FakeDialogue;
using testing::FakeFolder;
using testing::FakeRunner;
using testing::Log;
using Shown = FakeDialogue::Shown;

// Adds an entry to the shared log and then leaves the work to FakeDialogue, which keeps the shown
// boxes and supplies the replies. Entries carry the title alone; full texts and styles are
// compared through the shown list.
class LoggingDialogue : public FakeDialogue {
public:
    explicit LoggingDialogue(Log& log) : log_(log) {}
    int Message(const std::string& text, const std::string& title, unsigned style) override {
        log_.push_back("box " + title);
        return FakeDialogue::Message(text, title, style);
    }
    std::optional<std::string> Prompt(const std::string& text, const std::string& title) override {
        log_.push_back("prompt " + title);
        return FakeDialogue::Prompt(text, title);
    }

private:
    Log& log_;
};

// The defaults form a message that passes the checks, so a test sets only what it is about.
struct FakeMessage : MessageView {
    explicit FakeMessage(Log& events) : log(events) {}
    Log& log;
    std::string subject = "Board closed Sunday";
    std::vector<std::string> lines = {"The board is down for repairs.", "", "The Sysop"};
    bool isPrivate = false;
    bool receipt = false;
    std::string conference = "0";
    struct {
        std::string name, path;
    } attachment;

    std::string Subject() override { return subject; }
    // A body box displays at least one line, so an empty body is one empty line and not an empty
    // list. Two empty lines count as a body.
    bool BodyIsEmpty() override { return lines.size() == 1 && lines[0].empty(); }
    int BodyLineCount() override { return static_cast<int>(lines.size()); }
    // at() throws on an index outside the body, so a loop that ran one line too far would not pass
    // unnoticed.
    std::string BodyLine(int index) override { return lines.at(static_cast<size_t>(index)); }
    bool IsPrivate() override { return isPrivate; }
    bool ReturnReceipt() override { return receipt; }
    std::string Conference() override { return conference; }
    std::string AttachmentName() override { return attachment.name; }
    std::string AttachmentPath() override { return attachment.path; }
    void Hide() override { log.push_back("hide"); }
    void Show() override { log.push_back("show"); }
};

struct FakeLists : UserListSource {
    explicit FakeLists(Log& events) : log(events) {}
    Log& log;
    // Without a value the picker counts as closed without a choice, which is the starting state.
    std::optional<std::string> answer;
    std::optional<std::string> ChooseUserList() override {
        log.push_back("list picker");
        return answer;
    }
};

using SendFn = void (*)(SendServices&);
struct Kind {
    const char* name;
    SendFn send;
};
const Kind kKinds[] = {
    {"single user", SendToSingleUser}, {"security profile", SendToSecurityProfile}, {"user list", SendToUserList}};

// Styles are written as plain numbers, so a changed icon constant in the code would fail the
// comparison. 64 is the information icon, 48 the exclamation icon used by the refusals, and 16
// with 0x1000 the stop icon in a system modal box.
const Shown kFinished{"Finished Sending Message", "Finished", 64};
const Shown kErrorMailing{"Error running WcRun.exe or Postvane.wcx.\rMake sure setup is correct.", "Error Mailing",
                          16 | 0x1000};

// One send's world: the message, the folder, the runner, the picker and the settings.
struct Rig {
    // With these three settings filled in, the logon check passes and shows no box.
    Rig() {
        settings.DefaultLoginName = "Sysop";
        settings.DefaultLoginPassword = "SECRET";
        settings.WcPath = "C:\\WC5";
    }
    // The services are references to the rig's own members, so changes made between two runs take
    // effect and the log keeps growing across them.
    void Run(SendFn send) {
        SendServices services{dialogue, message, folder, runner, lists, settings, AsciiUpperCase};
        send(services);
    }
    // Every recipient is there: a name for the prompts, a list for the picker.
    void Answer(const std::string& reply) {
        // One reply is enough, as a send prompts at most once. Setting the picker too lets the
        // same call serve all three kinds.
        dialogue.replies = {reply};
        lists.answer = "C:\\Lists\\Users.lst";
    }
    // Returns line n of Temp.cfg without its line end, counting from 1 to 13. For n = 4 the loop
    // skips three CR LF ends and the text up to the fourth is returned. A job file that was never
    // written makes at() throw.
    std::string JobLine(int n) const {
        const std::string& job = folder.files.at("Temp.cfg");
        size_t start = 0;
        for (int i = 1; i < n; ++i) start = job.find("\r\n", start) + 2;
        return job.substr(start, job.find("\r\n", start) - start);
    }

    // Must stay the first member: members are built in the order declared, and the fakes below
    // take a reference to this log.
    Log log;
    LoggingDialogue dialogue{log};
    FakeMessage message{log};
    FakeFolder folder{log};
    FakeRunner runner{log};
    FakeLists lists{log};
    MailerSettings settings;
};

TEST(Send, RefusesOnlyTheFirstMissingItemInOrder) {
    struct Case {
        const char* missing;
        Shown message;
    };
    // In the same order as the clear array below, since one index picks both the item removed and
    // the box expected.
    const Case cases[] = {
        {"subject", {"You did not enter a Subject.", "No Subject", 48}},
        {"body", {"You did not enter a Message.", "No message", 48}},
        {"login name", {"You have not saved a Default Login Name.", "No Default Login Name", 48}},
        {"password", {"You have not saved a Default Login Password.", "No Default Login Password", 48}},
        {"board folder", {"You have not saved a Path to Wildcat!5.", "No Wc5 Path", 48}},
    };
    // Clearing an item also clears every item after it; only the first is reported.
    const std::function<void(Rig&)> clear[] = {
        [](Rig& s) { s.message.subject = ""; },
        [](Rig& s) { s.message.lines = {""}; },
        [](Rig& s) { s.settings.DefaultLoginName = ""; },
        [](Rig& s) { s.settings.DefaultLoginPassword = ""; },
        [](Rig& s) { s.settings.WcPath = ""; },
    };
    for (const auto& kind : kKinds) {
        for (size_t i = 0; i < std::size(cases); ++i) {
            Rig s;
            // For i = 2 this clears the login name, the password and the board folder but keeps
            // subject and body, so the box must be the one about the login name.
            for (size_t k = i; k < std::size(clear); ++k) clear[k](s);
            s.Answer("John Doe");
            s.Run(kind.send);
            EXPECT_EQ(s.dialogue.shown, std::vector<Shown>{cases[i].message}) << kind.name << ", " << cases[i].missing;
            // A log of just one box also proves that no recipient was asked for, no file written
            // and no runner started.
            EXPECT_EQ(s.log, Log{"box " + std::string(cases[i].message.title)}) << kind.name << ", " << cases[i].missing;
        }
    }
}

// Emptiness is tested without trimming, for the subject, the body and the typed recipient alike,
// and the blanks must reach the files unchanged.
TEST(Send, BlanksAreNotEmpty) {
    Rig s;
    s.message.subject = " ";
    s.message.lines = {"  "};
    s.Answer("   ");
    s.Run(SendToSingleUser);
    EXPECT_EQ(s.dialogue.shown.back(), kFinished);
    EXPECT_EQ(s.JobLine(1), "   ");
    EXPECT_EQ(s.JobLine(4), " ");
    EXPECT_EQ(s.folder.files.at("Temp.msg"), "  \r\n");
}

TEST(Send, AnEmptyOrCancelledRecipientIsRefused) {
    struct Case {
        SendFn send;
        std::optional<std::string> reply;
        Shown prompt;
        Shown refusal;
    };
    // For a prompt, kPrompt stands where a box has its style, so prompts and boxes can be compared
    // in one list.
    const Shown single{"Enter a Users First and Last Name", "Send Message to a Single User", FakeDialogue::kPrompt};
    const Shown profile{"Enter a Security Profile to Send\ra copy of this Message to.",
                        "Send Message to a Security Profile", FakeDialogue::kPrompt};
    const Shown noUser{"You did not enter a Users name to send message to.", "No User Name", 48};
    const Shown noProfile{"You did not enter a Security Profile to send message to.", "No Security Profile", 48};
    const Case cases[] = {
        {SendToSingleUser, "", single, noUser},
        {SendToSingleUser, std::nullopt, single, noUser},
        {SendToSecurityProfile, "", profile, noProfile},
        {SendToSecurityProfile, std::nullopt, profile, noProfile},
    };
    for (const auto& c : cases) {
        Rig s;
        // A reply without a value plays the cancelled prompt, an empty string the prompt confirmed
        // with nothing typed.
        s.dialogue.replies = {c.reply};
        s.Run(c.send);
        EXPECT_EQ(s.dialogue.shown, (std::vector<Shown>{c.prompt, c.refusal})) << c.prompt.title;
        EXPECT_TRUE(s.folder.files.empty()) << c.prompt.title;
        EXPECT_TRUE(s.runner.runs.empty()) << c.prompt.title;
    }
}

TEST(Send, AListPickerClosedWithoutAListEndsSilently) {
    // Covers both ways of having no list: no value at all and an empty path.
    for (std::optional<std::string> answer : {std::optional<std::string>(), std::optional<std::string>("")}) {
        Rig s;
        s.lists.answer = answer;
        s.Run(SendToUserList);
        EXPECT_EQ(s.log, Log{"list picker"});
        EXPECT_TRUE(s.dialogue.shown.empty());
    }
}

TEST(Send, WritesBothJobFilesHidesTheWindowRunsTheRunnerAndReports) {
    struct Case {
        SendFn send;
        const char* firstThreeLines;
        const char* asked;
    };
    const Case cases[] = {
        {SendToSingleUser, "JOHN DOE\r\n\r\n\r\n", "prompt Send Message to a Single User"},
        {SendToSecurityProfile, "\r\nJOHN DOE\r\n\r\n", "prompt Send Message to a Security Profile"},
        {SendToUserList, "\r\n\r\nC:\\Lists\\Users.lst\r\n", "list picker"},
    };
    for (const auto& c : cases) {
        Rig s;
        s.Answer("John Doe");
        s.Run(c.send);
        EXPECT_EQ(s.folder.files.at("Temp.msg"), "The board is down for repairs.\r\n\r\nThe Sysop\r\n");
        EXPECT_EQ(s.folder.files.at("Temp.cfg"), std::string(c.firstThreeLines) +
                                                     "Board closed Sunday\r\n"
                                                     "C:\\Mail\\Temp.msg\r\n"
                                                     "1\r\n"
                                                     "Sysop\r\n"
                                                     "SECRET\r\n"
                                                     "\r\n"
                                                     "\r\n"
                                                     "False\r\n"
                                                     "False\r\n"
                                                     "0\r\n");
        const std::vector<std::pair<std::string, int>> runs = {
            {"C:\\WC5\\WcRun.exe -r \"Postvane\" \"C:\\Mail\\Temp.cfg\"", kShowMaximized}};
        EXPECT_EQ(s.runner.runs, runs);
        EXPECT_EQ(s.log, (Log{c.asked, "claim", "write Temp.msg", "write Temp.cfg", "hide", "run", "release",
                              "box Finished", "show"}));
        EXPECT_EQ(s.dialogue.shown.back(), kFinished);
    }
}

TEST(Send, TheRunnerIsStartedByItsFullPathWithTheCommandLineUnchanged) {
    // Unquoted, the folder's blank would let the system try "C:\Program.exe" first.
    Rig s;
    s.settings.WcPath = "C:\\Program Files\\Wildcat";
    s.Answer("John Doe");
    s.Run(SendToSingleUser);
    // The program path has no quotes, as it names one file and is not split into words.
    EXPECT_EQ(s.runner.programs, std::vector<std::string>{"C:\\Program Files\\Wildcat\\WcRun.exe"});
    const std::vector<std::pair<std::string, int>> runs = {
        {"C:\\Program Files\\Wildcat\\WcRun.exe -r \"Postvane\" \"C:\\Mail\\Temp.cfg\"", kShowMaximized}};
    EXPECT_EQ(s.runner.runs, runs);
    EXPECT_EQ(s.dialogue.shown.back(), kFinished);
}

TEST(Send, TheJobCarriesTheMessageAsItIs) {
    Rig s;
    // The line of exactly 72 characters and the two empty lines at the end must all arrive;
    // nothing trims the tail of the body.
    s.message.lines = {"x", std::string(72, 'w'), "", ""};
    s.message.isPrivate = true;
    s.message.receipt = true;
    s.message.conference = "";
    s.message.attachment = {"NEWS.ZIP", "C:\\Up\\NEWS.ZIP"};
    s.Answer("john doe");
    s.Run(SendToSingleUser);
    EXPECT_EQ(s.folder.files.at("Temp.msg"), "x\r\n" + std::string(72, 'w') + "\r\n\r\n\r\n");
    EXPECT_EQ(s.JobLine(1), "JOHN DOE");
    EXPECT_EQ(s.JobLine(9), "NEWS.ZIP");
    EXPECT_EQ(s.JobLine(10), "C:\\Up\\NEWS.ZIP");
    EXPECT_EQ(s.JobLine(11), "True");
    EXPECT_EQ(s.JobLine(12), "True");
    EXPECT_EQ(s.JobLine(13), "");
}

TEST(Send, AFailedStepDoesNotStopTheLaterOnesAndTheReportIsErrorMailing) {
    struct Case {
        const char* failing;
        bool messageFails, jobFails, runnerFails;
    };
    const Case cases[] = {
        {"Temp.msg", true, false, false},
        {"Temp.cfg", false, true, false},
        {"both files", true, true, false},
        {"runner", false, false, true},
    };
    for (const auto& c : cases) {
        Rig s;
        if (c.messageFails) s.folder.unwritable.insert("Temp.msg");
        if (c.jobFails) s.folder.unwritable.insert("Temp.cfg");
        s.runner.fails = c.runnerFails;
        s.Answer("John Doe");
        s.Run(SendToSingleUser);
        EXPECT_EQ(s.log, (Log{"prompt Send Message to a Single User", "claim", "write Temp.msg", "write Temp.cfg", "hide",
                              "run", "release", "box Error Mailing", "show"}))
            << c.failing;
        EXPECT_EQ(s.dialogue.shown.back(), kErrorMailing) << c.failing;
        EXPECT_EQ(s.folder.files.count("Temp.cfg"), c.jobFails ? 0u : 1u) << c.failing;
    }
}

TEST(Send, TheSameMessageCanBeSentAgain) {
    Rig s;
    // The two prompts take the replies in order, one for each send.
    s.dialogue.replies = {"John Doe", "Jane Roe"};
    s.Run(SendToSingleUser);
    s.Run(SendToSingleUser);
    EXPECT_EQ(s.runner.runs.size(), 2u);
    EXPECT_EQ(s.JobLine(1), "JANE ROE");
    EXPECT_EQ(s.JobLine(4), "Board closed Sunday");
}

}  // namespace
}  // namespace postvane
