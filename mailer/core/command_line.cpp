#include "core/command_line.h"

#include <algorithm>

namespace postvane {

namespace {

constexpr std::string_view kUsage =
    "Sends a message through the board's script runner as File > Send To does, without a window.\n"
    "\n"
    "Postvane.exe /send /to=NAME | /profile=NAME | /list=FILE /subject=TEXT /body=FILE\n"
    "             [/private] [/receipt] [/conference=N] [/attach=FILE]\n"
    "\n"
    "  /to=NAME        a single user, by first and last name\n"
    "  /profile=NAME   every user of a security profile\n"
    "  /list=FILE      every user named in a list file\n"
    "  /subject=TEXT   the subject, at most 37 characters\n"
    "  /body=FILE      the message: the lines of an 8-bit text file, at most 72 characters each\n"
    "  /private        marks the message Private\n"
    "  /receipt        asks for a Return Receipt\n"
    "  /conference=N   the conference (0 when not given)\n"
    "  /attach=FILE    attaches a file whose name has at most 12 characters\n"
    "\n"
    "The board logon and the board's home folder are those saved in Setup. Messages go to\n"
    "standard error. In a console give it time with \"start /wait\"; a batch file waits for it.\n"
    "Exit codes: 0 sent; 1 a switch is bad or missing; 2 a check of the send failed (no subject,\n"
    "no message, no saved logon or board folder, no recipient); 3 the job files could not be\n"
    "written; 4 the board's script runner could not be started.";

constexpr char kSeeUsage[] = "Postvane.exe /? lists the switches.";

// A switch, what its value stands for ("" for a switch without one), and what it sets.
struct Known {
    const char* name;
    const char* value;
    bool valueMayBeEmpty;
    void (*apply)(SendSwitches&, const std::string&);
};

void SetRecipient(SendSwitches& s, RecipientKind kind, const std::string& value) {
    s.kind = kind;
    s.recipient = value;
}

// An empty name or subject is the send's own check to report; an empty file names nothing.
const Known kSwitches[] = {
    {"send", "", false, [](SendSwitches&, const std::string&) {}},
    {"to", "NAME", true, [](SendSwitches& s, const std::string& v) { SetRecipient(s, RecipientKind::SingleUser, v); }},
    {"profile", "NAME", true,
     [](SendSwitches& s, const std::string& v) { SetRecipient(s, RecipientKind::SecurityProfile, v); }},
    {"list", "FILE", false, [](SendSwitches& s, const std::string& v) { SetRecipient(s, RecipientKind::UserList, v); }},
    {"subject", "TEXT", true, [](SendSwitches& s, const std::string& v) { s.subject = v; }},
    {"body", "FILE", false, [](SendSwitches& s, const std::string& v) { s.bodyFile = v; }},
    {"private", "", false, [](SendSwitches& s, const std::string&) { s.isPrivate = true; }},
    {"receipt", "", false, [](SendSwitches& s, const std::string&) { s.returnReceipt = true; }},
    {"conference", "N", true, [](SendSwitches& s, const std::string& v) { s.conference = v; }},
    {"attach", "FILE", false, [](SendSwitches& s, const std::string& v) { s.attachFile = v; }},
};

std::string LowerAscii(std::string_view text) {
    std::string lower(text);
    for (char& ch : lower)
        if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    return lower;
}

const Known* FindSwitch(const std::string& name) {
    for (const auto& known : kSwitches)
        if (name == known.name) return &known;
    return nullptr;
}

// Each line of a text whose lines end with `separator`.
template <class Print>
void EachLine(std::string_view text, char separator, Print print) {
    for (size_t start = 0;;) {
        size_t end = text.find(separator, start);
        print(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return;
        start = end + 1;
    }
}

// The message the switches describe, as the send reads it.
class SwitchMessage : public MessageView {
public:
    std::string subject;
    std::string body;
    std::vector<std::string> lines;
    bool isPrivate = false;
    bool returnReceipt = false;
    std::string conference;
    std::string attachmentName;
    std::string attachmentPath;

    std::string Subject() override { return subject; }
    bool BodyIsEmpty() override { return body.empty(); }
    int BodyLineCount() override { return std::max(1, static_cast<int>(lines.size())); }
    std::string BodyLine(int index) override {
        return index < static_cast<int>(lines.size()) ? MessageLine(lines[static_cast<size_t>(index)]) : "";
    }
    bool IsPrivate() override { return isPrivate; }
    bool ReturnReceipt() override { return returnReceipt; }
    std::string Conference() override { return conference; }
    std::string AttachmentName() override { return attachmentName; }
    std::string AttachmentPath() override { return attachmentPath; }
    void Hide() override {}
    void Show() override {}
};

// The send's boxes as lines of text: the report of a completed send on standard output, every
// other message on standard error. The recipient's question is answered from the switches.
class ConsoleDialogue : public Dialogue, public UserListSource {
public:
    ConsoleDialogue(CommandLineHost& host, std::string recipient) : host_(host), recipient_(std::move(recipient)) {}
    int Message(const std::string& text, const std::string&, unsigned style) override {
        bool report = (style & kIconInformation) == kIconInformation;
        EachLine(text, '\r', [&](std::string_view line) { report ? host_.Out(line) : host_.Error(line); });
        return kAnswerOk;
    }
    std::optional<std::string> Prompt(const std::string&, const std::string&) override { return recipient_; }
    std::optional<std::string> ChooseUserList() override { return recipient_; }

private:
    CommandLineHost& host_;
    std::string recipient_;
};

int Refuse(CommandLineHost& host, const std::string& problem) {
    host.Error(problem);
    host.Error(kSeeUsage);
    return kExitBadSwitch;
}

CommandLine Refused(std::string problem) {
    CommandLine line;
    line.action = CommandLine::Action::Refuse;
    line.problem = std::move(problem);
    return line;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine line;
    if (args.empty()) return line;
    if (std::find(args.begin(), args.end(), "/?") != args.end()) {
        line.action = CommandLine::Action::Usage;
        return line;
    }
    std::vector<const Known*> seen;
    for (const auto& arg : args) {
        size_t equals = arg.find('=');
        const Known* known = arg.starts_with('/') ? FindSwitch(LowerAscii(arg.substr(1, equals - 1))) : nullptr;
        if (!known) return Refused("Unknown switch \"" + arg + "\".");
        std::string name = std::string("/") + known->name;
        if (std::find(seen.begin(), seen.end(), known) != seen.end())
            return Refused("The switch " + name + " is given more than once.");
        seen.push_back(known);
        bool takesValue = *known->value != '\0';
        std::string value = equals == std::string::npos ? "" : arg.substr(equals + 1);
        if (!takesValue && equals != std::string::npos) return Refused("The switch " + name + " takes no value.");
        if (takesValue && (equals == std::string::npos || (value.empty() && !known->valueMayBeEmpty)))
            return Refused("The switch " + name + " needs a value: " + name + "=" + known->value + ".");
        known->apply(line.send, value);
    }
    auto given = [&](const char* name) { return std::find(seen.begin(), seen.end(), FindSwitch(name)) != seen.end(); };
    if (!given("send")) return Refused("The switch /send is missing.");
    int recipients = given("to") + given("profile") + given("list");
    if (recipients == 0) return Refused("Name the recipients with /to=NAME, /profile=NAME or /list=FILE.");
    if (recipients > 1) return Refused("Give only one of /to, /profile and /list.");
    if (line.send.subject.size() > kSubjectLength)
        return Refused("The subject is longer than " + std::to_string(kSubjectLength) + " characters.");
    line.action = CommandLine::Action::Send;
    return line;
}

std::vector<std::string> BodyFileLines(std::string_view text) {
    std::vector<std::string> lines;
    if (text.ends_with('\n')) text.remove_suffix(1);
    else if (text.empty()) return lines;
    EachLine(text, '\n', [&](std::string_view line) {
        if (line.ends_with('\r')) line.remove_suffix(1);
        lines.emplace_back(line);
    });
    return lines;
}

int RunCommandLine(const CommandLine& line, CommandLineServices& s) {
    if (line.action == CommandLine::Action::Usage) {
        EachLine(kUsage, '\n', [&](std::string_view text) { s.host.Out(text); });
        return kExitSent;
    }
    if (line.action != CommandLine::Action::Send) return Refuse(s.host, line.problem);

    // The files the switches name, before anything is sent.
    const SendSwitches& w = line.send;
    SwitchMessage message;
    message.subject = w.subject;
    message.isPrivate = w.isPrivate;
    message.returnReceipt = w.returnReceipt;
    message.conference = w.conference;
    if (!w.attachFile.empty()) {
        auto path = s.host.ExistingFile(w.attachFile);
        if (!path) return Refuse(s.host, "The file to attach, " + w.attachFile + ", does not exist.");
        message.attachmentName = path->substr(path->find_last_of('\\') + 1);
        message.attachmentPath = *path;
        if (message.attachmentName.size() > 12)
            return Refuse(s.host, "You can only attach files with \"Short FileNames\": " + message.attachmentName +
                                      " has more than 12 characters.");
    }
    if (!w.bodyFile.empty()) {
        auto path = s.host.ExistingFile(w.bodyFile);
        if (!path) return Refuse(s.host, "The body file " + w.bodyFile + " does not exist.");
        auto bytes = s.host.ReadFile(*path);
        if (!bytes) return Refuse(s.host, "The body file " + *path + " cannot be read.");
        message.body = *bytes;
        message.lines = BodyFileLines(message.body);
        for (size_t i = 0; i < message.lines.size(); ++i)
            if (message.lines[i].size() > kMessageLineLength)
                return Refuse(s.host, "Line " + std::to_string(i + 1) + " of the body file has more than " +
                                          std::to_string(kMessageLineLength) + " characters.");
    }
    std::string recipient = w.recipient;
    if (w.kind == RecipientKind::UserList) {
        auto path = s.host.ExistingFile(w.recipient);
        if (!path) return Refuse(s.host, "The list of users " + w.recipient + " does not exist.");
        recipient = *path;
    }

    MailerSettings settings;
    LoadSettings(s.store, settings);
    ConsoleDialogue dialogue(s.host, recipient);
    SendServices services{dialogue, message, s.folder, s.runner, dialogue, settings, s.upperCase};
    SendOutcome outcome = Send(services, w.kind);
    switch (outcome.result) {
    case SendResult::Sent:
        return kExitSent;
    case SendResult::Stopped:
        return kExitCheckFailed;
    case SendResult::JobFilesNotWritten:
        s.host.Error(outcome.failure);
        return kExitNotWritten;
    case SendResult::RunnerNotStarted:
        s.host.Error(outcome.failure);
        return kExitNotStarted;
    }
    return kExitNotStarted;
}

}  // namespace postvane
