// The diagnostic log that /log=FILE asks for: plain lines for an administrator, each with the
// time and the program, telling every step, every message and the answer it got, every
// failure and the exit code. The programs of one installation append to the same file.
// A record is one line: line breaks and other control characters of what it quotes are
// written as \n, \r, \t and \xNN, so no outside text can make a line of its own. Nothing a
// user typed into a window is written, only what a message asked and which button answered.
#pragma once

#include "base/dialogue.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace rigwell {

class DiagnosticLog {
public:
    virtual ~DiagnosticLog() = default;
    virtual void Write(const std::string& record) = 0;
};

// Where records go when no log was asked for.
class NoDiagnosticLog : public DiagnosticLog {
public:
    void Write(const std::string&) override {}
};

// The text on one line, its control characters escaped.
std::string OneLine(std::string_view text);

// "box "title" [icon; buttons]: text" for a message box of the style.
std::string BoxRecord(const std::string& text, int16_t style, const std::string& title);
// The button of an answer ("Retry"), "none" for 0.
std::string AnswerName(int16_t answer);
// "answer Retry (by the user)", or with the rule that gave it.
std::string AnswerRecord(int16_t answer, const std::string& by);

// A message box shown to the user, with its text and the user's answer written to the log.
class LoggedDialogue : public Dialogue {
public:
    LoggedDialogue(Dialogue& shown, DiagnosticLog& log) : shown_(shown), log_(log) {}
    int16_t Message(const std::string& text, int16_t style, const std::string& title) override;
    void Beep() override { shown_.Beep(); }

private:
    Dialogue& shown_;
    DiagnosticLog& log_;
};

// A message box that nobody sees: a rule gives the answer, and the box and the answer with
// the rule's reason go to the log.
class UnattendedDialogue : public Dialogue {
public:
    struct Decision {
        int16_t answer;
        std::string reason;
        // What follows once the answer is written down, when the answer is not all.
        std::function<void()> then = {};
    };
    using Rule = std::function<Decision(const std::string& text, int16_t style, const std::string& title)>;
    UnattendedDialogue(Rule rule, DiagnosticLog& log) : rule_(std::move(rule)), log_(log) {}
    int16_t Message(const std::string& text, int16_t style, const std::string& title) override;
    void Beep() override {}

private:
    Rule rule_;
    DiagnosticLog& log_;
};

}  // namespace rigwell
