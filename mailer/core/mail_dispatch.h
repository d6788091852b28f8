// The three sends: the message in the main window (or on the command line) becomes Temp.msg and
// Temp.cfg in the job folder, the board's script runner is started on them, and the operator is
// told how it went.
#pragma once

#include "base/dialogue.h"
#include "core/job_files.h"
#include "base/text_case.h"
#include "settings/settings_store.h"

#include <optional>
#include <string>

namespace postvane {

// The platform's window styles for a started program.
inline constexpr int kShowNormal = 1;
inline constexpr int kShowMaximized = 3;

// What a send reads of the message being written, and the window it hides while the runner runs.
class MessageView {
public:
    virtual ~MessageView() = default;
    virtual std::string Subject() = 0;
    virtual bool BodyIsEmpty() = 0;
    virtual int BodyLineCount() = 0;             // lines the body box displays, at least 1
    virtual std::string BodyLine(int index) = 0;  // a displayed line as MessageLine makes it
    virtual bool IsPrivate() = 0;
    virtual bool ReturnReceipt() = 0;
    virtual std::string Conference() = 0;
    virtual std::string AttachmentName() = 0;
    virtual std::string AttachmentPath() = 0;
    virtual void Hide() = 0;
    virtual void Show() = 0;
};

// The folder where the job files go.
class JobFolder {
public:
    virtual ~JobFolder() = default;
    virtual std::string Path() = 0;
    // Creates or replaces the file; throws RunError when it cannot be written.
    virtual void Write(const std::string& name, const std::string& bytes) = 0;
    // Returns once no other send is using the job files, and keeps them for this one until
    // Release: one send at a time writes them and has the runner read them.
    virtual void Claim() {}
    virtual void Release() {}
};

class ProcessRunner {
public:
    virtual ~ProcessRunner() = default;
    // Starts the command line and returns once the process has ended, with its process number;
    // throws RunError when it cannot be started. `program`, when given, is the file started,
    // whatever the command line's first word reads as.
    virtual unsigned long RunAndWait(const std::string& commandLine, int windowStyle = kShowNormal,
                                     const std::string& program = "") = 0;
};

class UserListSource {
public:
    virtual ~UserListSource() = default;
    // Opens the list-of-users picker; the list's full path when it was closed with Send Now.
    virtual std::optional<std::string> ChooseUserList() = 0;
};

struct SendServices {
    Dialogue& dialogue;
    MessageView& message;
    JobFolder& folder;
    ProcessRunner& runner;
    UserListSource& userLists;
    const MailerSettings& settings;
    UpperCaseFn upperCase;
};

enum class SendResult {
    Sent,
    Stopped,             // a check or the recipient's question stopped it, with its message
    JobFilesNotWritten,  // the error report was shown; the runner was still started
    RunnerNotStarted,
};

struct SendOutcome {
    SendResult result = SendResult::Sent;
    std::string failure;  // the first failed step's error, for the last two results
};

// The send to a recipient of this kind.
SendOutcome Send(SendServices& services, RecipientKind kind);

void SendToSingleUser(SendServices& services);
void SendToSecurityProfile(SendServices& services);
void SendToUserList(SendServices& services);

}  // namespace postvane
