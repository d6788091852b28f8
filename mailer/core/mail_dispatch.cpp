#include "core/mail_dispatch.h"

#include "base/board_host.h"
#include "base/run_error.h"
#include "settings/setup_dialog.h"

#include <vector>

namespace postvane {

namespace {

// The prompt and its refusal for a recipient that is typed in.
struct RecipientPrompt {
    const char* text;
    const char* title;
    const char* emptyText;
    const char* emptyTitle;
};

constexpr RecipientPrompt kSingleUserPrompt{"Enter a Users First and Last Name", "Send Message to a Single User",
                                            "You did not enter a Users name to send message to.", "No User Name"};
constexpr RecipientPrompt kSecurityProfilePrompt{
    "Enter a Security Profile to Send\ra copy of this Message to.", "Send Message to a Security Profile",
    "You did not enter a Security Profile to send message to.", "No Security Profile"};

// Stops at the first missing item, so the operator sees one box per attempt: subject, then body,
// then whatever CheckLogon finds. Only emptiness counts for the subject; a single blank passes.
bool MessageIsComplete(SendServices& s) {
    if (s.message.Subject().empty()) {
        s.dialogue.Message("You did not enter a Subject.", "No Subject", kIconExclamation);
        return false;
    }
    if (s.message.BodyIsEmpty()) {
        s.dialogue.Message("You did not enter a Message.", "No message", kIconExclamation);
        return false;
    }
    const MailerSettings& logon = s.settings;
    return CheckLogon(logon.DefaultLoginName, logon.DefaultLoginPassword, logon.WcPath, s.dialogue);
}

// A cancelled prompt and an empty answer get the same refusal box. Any other answer, even blanks,
// is accepted and put in upper case.
std::optional<std::string> AskRecipient(SendServices& s, const RecipientPrompt& prompt) {
    auto answer = s.dialogue.Prompt(prompt.text, prompt.title);
    if (!answer || answer->empty()) {
        s.dialogue.Message(prompt.emptyText, prompt.emptyTitle, kIconExclamation);
        return std::nullopt;
    }
    return s.upperCase(*answer);
}

// A user list leaves the switch and goes to the picker. Its path keeps its case, and closing the
// picker without a list ends the send with no box.
std::optional<std::string> AskRecipient(SendServices& s, RecipientKind kind) {
    switch (kind) {
    case RecipientKind::SingleUser:
        return AskRecipient(s, kSingleUserPrompt);
    case RecipientKind::SecurityProfile:
        return AskRecipient(s, kSecurityProfilePrompt);
    case RecipientKind::UserList:
        break;
    }
    auto list = s.userLists.ChooseUserList();
    if (!list || list->empty()) return std::nullopt;
    return list;
}

// Works on lines as displayed, so a long paragraph wrapped by the body box becomes several lines
// in the file.
std::string MessageText(MessageView& message) {
    std::vector<std::string> lines;
    int count = message.BodyLineCount();
    for (int i = 0; i < count; ++i) lines.push_back(message.BodyLine(i));
    return MessageFileText(lines);
}

// Runs one step; a failure abandons the step and, when it is the first, becomes the outcome.
template <class Step>
void RunStep(SendOutcome& outcome, SendResult failed, Step&& step) {
    try {
        step();
    } catch (const RunError& failure) {
        if (outcome.result == SendResult::Sent) outcome = {failed, failure.what()};
    }
}

// The job files kept for one send while it lives.
class JobFilesClaim {
public:
    explicit JobFilesClaim(JobFolder& folder) : folder_(folder) { folder_.Claim(); }
    JobFilesClaim(const JobFilesClaim&) = delete;
    JobFilesClaim& operator=(const JobFilesClaim&) = delete;
    ~JobFilesClaim() { folder_.Release(); }

private:
    JobFolder& folder_;
};

}  // namespace

SendOutcome Send(SendServices& s, RecipientKind kind) {
    if (!MessageIsComplete(s)) return {SendResult::Stopped, ""};
    auto recipient = AskRecipient(s, kind);
    if (!recipient) return {SendResult::Stopped, ""};

    // From here on a failed step does not stop the later ones; any failure makes the report
    // the error one.
    SendOutcome outcome;
    {
        JobFilesClaim claim(s.folder);
        std::string folder = s.folder.Path();
        RunStep(outcome, SendResult::JobFilesNotWritten,
                [&] { s.folder.Write(kMessageFileName, MessageText(s.message)); });
        MailJob job;
        job.kind = kind;
        job.recipient = *recipient;
        job.subject = s.message.Subject();
        job.messageFile = folder + "\\" + kMessageFileName;
        job.loginName = s.settings.DefaultLoginName;
        job.password = s.settings.DefaultLoginPassword;
        job.attachmentName = s.message.AttachmentName();
        job.attachmentPath = s.message.AttachmentPath();
        job.isPrivate = s.message.IsPrivate();
        job.returnReceipt = s.message.ReturnReceipt();
        job.conference = s.message.Conference();
        RunStep(outcome, SendResult::JobFilesNotWritten, [&] { s.folder.Write(kJobFileName, JobFileText(job)); });
        s.message.Hide();
        std::string jobFile = folder + "\\" + kJobFileName;
        RunStep(outcome, SendResult::RunnerNotStarted, [&] {
            s.runner.RunAndWait(RunnerCommandLine(s.settings.WcPath, jobFile), kShowMaximized,
                                RunnerPath(s.settings.WcPath));
        });
    }

    if (outcome.result == SendResult::Sent)
        s.dialogue.Message("Finished Sending Message", "Finished", kIconInformation);
    else
        s.dialogue.Message("Error running WcRun.exe or Postvane.wcx.\rMake sure setup is correct.", "Error Mailing",
                           kIconStop | kSystemModal);
    s.message.Show();
    return outcome;
}

void SendToSingleUser(SendServices& services) { Send(services, RecipientKind::SingleUser); }
void SendToSecurityProfile(SendServices& services) { Send(services, RecipientKind::SecurityProfile); }
void SendToUserList(SendServices& services) { Send(services, RecipientKind::UserList); }

}  // namespace postvane
