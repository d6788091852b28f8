// Message boxes as the installer's logic sees them. Styles and answers are the standard
// message-box values, so the Win32 side passes them through unchanged.
#pragma once

#include <cstdint>
#include <string>

namespace rigwell {

enum Style : int16_t {
    kStyleOk = 0,
    kStyleOkCancel = 1,
    kStyleAbortRetryIgnore = 2,
    kStyleYesNo = 4,
    kStyleRetryCancel = 5,
    kIconStop = 16,
    kIconQuestion = 32,
    kIconExclamation = 48,
    kIconInformation = 64,
    kDefaultButton2 = 256,
};

enum Answer : int16_t {
    kAnswerOk = 1,
    kAnswerCancel = 2,
    kAnswerAbort = 3,
    kAnswerRetry = 4,
    kAnswerIgnore = 5,
    kAnswerYes = 6,
    kAnswerNo = 7,
};

class Dialogue {
public:
    virtual ~Dialogue() = default;
    // A modal message box; returns the answer (0 when no box could be shown).
    virtual int16_t Message(const std::string& text, int16_t style, const std::string& title) = 0;
    // The system's beep.
    virtual void Beep() = 0;
};

}  // namespace rigwell
