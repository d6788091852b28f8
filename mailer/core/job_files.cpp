#include "core/job_files.h"

namespace postvane {

namespace {

void AddLine(std::string& text, std::string_view line) {
    text += line;
    text += "\r\n";
}

// A field of Temp.cfg on one line: a line break inside it (a pasted name, a setting edited in
// the store) would add lines and shift every later line the board's script reads.
void AddField(std::string& text, std::string_view field) {
    std::string line(field);
    for (char& ch : line)
        if (ch == '\r' || ch == '\n') ch = ' ';
    AddLine(text, line);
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
    AddField(text, recipientIf(RecipientKind::SingleUser));
    AddField(text, recipientIf(RecipientKind::SecurityProfile));
    AddField(text, recipientIf(RecipientKind::UserList));
    AddField(text, job.subject);
    AddField(text, job.messageFile);
    AddField(text, "1");
    AddField(text, job.loginName);
    AddField(text, job.password);
    AddField(text, job.attachmentName);
    AddField(text, job.attachmentPath);
    AddField(text, TrueFalse(job.isPrivate));
    AddField(text, TrueFalse(job.returnReceipt));
    AddField(text, job.conference);
    return text;
}

}  // namespace postvane
