#include "base/diagnostic_log.h"

namespace rigwell {

std::string OneLine(std::string_view text) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string line;
    line.reserve(text.size());
    for (char ch : text) {
        auto byte = static_cast<unsigned char>(ch);
        if (ch == '\n')
            line += "\\n";
        else if (ch == '\r')
            line += "\\r";
        else if (ch == '\t')
            line += "\\t";
        else if (ch == '\\')
            line += "\\\\";
        else if (byte < 0x20 || byte == 0x7F)
            line += std::string("\\x") + kHex[byte >> 4] + kHex[byte & 15];
        else
            line += ch;
    }
    return line;
}

namespace {

const char* IconOf(int16_t style) {
    switch (style & 0xF0) {
    case kIconStop: return "stop";
    case kIconQuestion: return "question";
    case kIconExclamation: return "exclamation";
    case kIconInformation: return "information";
    default: return "no icon";
    }
}

const char* ButtonsOf(int16_t style) {
    switch (style & 7) {
    case kStyleOkCancel: return "OK Cancel";
    case kStyleAbortRetryIgnore: return "Abort Retry Ignore";
    case 3: return "Yes No Cancel";
    case kStyleYesNo: return "Yes No";
    case kStyleRetryCancel: return "Retry Cancel";
    default: return "OK";
    }
}

}  // namespace

std::string BoxRecord(const std::string& text, int16_t style, const std::string& title) {
    return "box \"" + OneLine(title) + "\" [" + IconOf(style) + "; " + ButtonsOf(style) + "]: " + OneLine(text);
}

std::string AnswerName(int16_t answer) {
    switch (answer) {
    case kAnswerOk: return "OK";
    case kAnswerCancel: return "Cancel";
    case kAnswerAbort: return "Abort";
    case kAnswerRetry: return "Retry";
    case kAnswerIgnore: return "Ignore";
    case kAnswerYes: return "Yes";
    case kAnswerNo: return "No";
    case 0: return "none";
    default: return std::to_string(answer);
    }
}

std::string AnswerRecord(int16_t answer, const std::string& by) { return "answer " + AnswerName(answer) + " (" + by + ")"; }

int16_t LoggedDialogue::Message(const std::string& text, int16_t style, const std::string& title) {
    log_.Write(BoxRecord(text, style, title));
    int16_t answer = shown_.Message(text, style, title);
    log_.Write(AnswerRecord(answer, answer == 0 ? "no box could be shown" : "by the user"));
    return answer;
}

int16_t UnattendedDialogue::Message(const std::string& text, int16_t style, const std::string& title) {
    log_.Write(BoxRecord(text, style, title));
    Decision decision = rule_(text, style, title);
    log_.Write(AnswerRecord(decision.answer, "unattended: " + decision.reason));
    if (decision.then) decision.then();
    return decision.answer;
}

}  // namespace rigwell
