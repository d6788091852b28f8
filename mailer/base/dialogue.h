// Message boxes and one-line prompts, as the mailer's logic sees them. Styles and answers are
// the standard message-box values, so the Win32 side passes them through unchanged.
#pragma once

#include <optional>
#include <string>

namespace postvane {

enum MessageStyle : unsigned {
    kOk = 0,
    kYesNo = 4,
    kIconStop = 16,
    kIconQuestion = 32,
    kIconExclamation = 48,
    kIconInformation = 64,
    kSystemModal = 0x1000,
};

enum Answer : int { kAnswerOk = 1, kAnswerCancel = 2, kAnswerYes = 6, kAnswerNo = 7 };

class Dialogue {
public:
    virtual ~Dialogue() = default;
    virtual int Message(const std::string& text, const std::string& title, unsigned style) = 0;
    // A one-line input prompt with OK and Cancel; nothing when cancelled.
    virtual std::optional<std::string> Prompt(const std::string& text, const std::string& title) = 0;
};

}  // namespace postvane
