#include "core/job_files.h"

namespace postvane {

namespace {

void AddLine(std::string& text, std::string_view line) {
    text += line;
    text += "\r\n";
}

const char* TrueFalse(bool value) { return value ? "True" : "False"; }

}  // namespace

std::string MessageLine(std::string_view displayed) {
    std::string line;
    for (char ch : displayed)
        if (ch != '\r' && ch != '\n') line += ch;
    if (line.size() > kMessageLineLength) line.resize(kMessageLineLength);
    return line;
}

std::string MessageFileText(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) AddLine(text, line);
    return text;
}

std::string JobFileText(const MailJob& job) {
    auto recipientIf = [&](RecipientKind kind) { return job.kind == kind ? job.recipient : std::string(); };
    std::string text;
    AddLine(text, recipientIf(RecipientKind::SingleUser));
    AddLine(text, recipientIf(RecipientKind::SecurityProfile));
    AddLine(text, recipientIf(RecipientKind::UserList));
    AddLine(text, job.subject);
    AddLine(text, job.messageFile);
    AddLine(text, "1");
    AddLine(text, job.loginName);
    AddLine(text, job.password);
    AddLine(text, job.attachmentName);
    AddLine(text, job.attachmentPath);
    AddLine(text, TrueFalse(job.isPrivate));
    AddLine(text, TrueFalse(job.returnReceipt));
    AddLine(text, job.conference);
    return text;
}

}  // namespace postvane
