// The two job files a send leaves for the board's mail script: Temp.msg, the body line by line
// as the body box displays it, and Temp.cfg, thirteen lines that describe the job. Both are
// 8-bit text with CR LF line ends.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace postvane {

inline constexpr char kMessageFileName[] = "Temp.msg";
inline constexpr char kJobFileName[] = "Temp.cfg";
inline constexpr size_t kMessageLineLength = 72;

enum class RecipientKind { SingleUser, SecurityProfile, UserList };

struct MailJob {
    RecipientKind kind = RecipientKind::SingleUser;
    std::string recipient;  // the user or profile in upper case, or the list file's full path
    std::string subject;
    std::string messageFile;  // full path of Temp.msg
    std::string loginName;
    std::string password;
    std::string attachmentName;
    std::string attachmentPath;
    bool isPrivate = false;
    bool returnReceipt = false;
    std::string conference;
};

// A displayed line as the message file holds it: without line-break characters, at most
// 72 characters.
std::string MessageLine(std::string_view displayed);

std::string MessageFileText(const std::vector<std::string>& lines);
// Thirteen lines whatever the fields hold: a CR or LF inside a field is written as a blank.
std::string JobFileText(const MailJob& job);

}  // namespace postvane
