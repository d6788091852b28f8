// Writes the job files from outside fields: Temp.cfg has thirteen CR LF lines whatever the
// fields hold, with the fixed lines in their places, and Temp.msg one line of at most 72
// characters, without breaks, for every displayed line. Input: a byte of switches, then the
// job's texts split at NUL bytes, then the body's displayed lines.
#include "core/job_files.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace postvane;

// The text's lines between CR LF ends; false when a CR or LF stands anywhere else or the
// last line has no end.
bool CrLfLines(const std::string& text, std::vector<std::string>& lines) {
    lines.clear();
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos || text.compare(end, 2, "\r\n") != 0) return false;
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    uint8_t switches = data[0];
    std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::vector<std::string> parts;
    for (size_t from = 0; from <= input.size();) {
        size_t end = input.find('\0', from);
        parts.emplace_back(input.substr(from, end == std::string_view::npos ? std::string_view::npos : end - from));
        from = end == std::string_view::npos ? input.size() + 1 : end + 1;
    }
    parts.resize(std::max<size_t>(parts.size(), 8));

    MailJob job;
    job.kind = static_cast<RecipientKind>(switches % 3);
    job.recipient = parts[0];
    job.subject = parts[1];
    job.messageFile = parts[2];
    job.loginName = parts[3];
    job.password = parts[4];
    job.attachmentName = parts[5];
    job.attachmentPath = parts[6];
    job.conference = parts[7];
    job.isPrivate = switches & 4;
    job.returnReceipt = switches & 8;

    std::vector<std::string> lines;
    if (!CrLfLines(JobFileText(job), lines) || lines.size() != 13) __builtin_trap();
    if (lines[5] != "1") __builtin_trap();
    if (lines[10] != (job.isPrivate ? "True" : "False") || lines[11] != (job.returnReceipt ? "True" : "False"))
        __builtin_trap();
    // The recipient stands on the line of its kind alone, as long as the others.
    for (size_t i = 0; i < 3; ++i)
        if (lines[i].size() != (i == static_cast<size_t>(job.kind) ? job.recipient.size() : 0)) __builtin_trap();
    const std::string* fields[] = {&job.subject,        &job.messageFile,    nullptr, &job.loginName, &job.password,
                                   &job.attachmentName, &job.attachmentPath, nullptr, nullptr,        &job.conference};
    for (size_t i = 0; i < 10; ++i)
        if (fields[i] && lines[i + 3].size() != fields[i]->size()) __builtin_trap();

    std::vector<std::string> body;
    for (size_t i = 8; i < parts.size(); ++i) body.push_back(MessageLine(parts[i]));
    if (!CrLfLines(MessageFileText(body), lines) || lines.size() != body.size()) __builtin_trap();
    for (const auto& line : lines)
        if (line.size() > kMessageLineLength) __builtin_trap();
    return 0;
}
